#include "periodclose_core/close/close_run.h"

#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>

#include "common/records/record_io.h"
#include "common/settings/date_master.h"
#include "common/text/lenient_dates.h"
#include "common/text/text_helpers.h"
#include "lots/lot_files.h"
#include "periodclose_core/close/audit_trail.h"
#include "periodclose_core/close/close_files.h"
#include "periodclose_core/close/period_checks.h"
#include "periodclose_core/close/work_files.h"
#include "periodclose_core/roll/ledger_batch_amounts.h"
#include "periodclose_core/roll/lot_roll.h"
#include "periodclose_core/roll/masters_roll.h"
#include "platform/files/again_words.h"
#include "platform/files/folder_paths.h"
#include "platform/files/held_folders.h"
#include "platform/files/journal.h"
#include "platform/files/journal_recovery.h"
#include "platform/files/taken_together.h"
#include "platform/print/page_printer.h"
#include "platform/print/print_services.h"
#include "platform/print/printer_codes.h"
#include "platform/print/printer_list.h"
#include "platform/print/report_job.h"
#include "platform/runtime/runtime_error.h"

namespace corvane {
namespace {

constexpr RecordPlace kSystemPlace{"SYSTEM.DAT", 256, Access::Read, Share::Default};
constexpr RecordPlace kDateMasterWrite{"DATEMAST.DAT", 8, Access::ReadWrite, Share::Default};
constexpr int kInterfaceFlagAt = 255;

const CloseRoadEdition& RoadOf(const CloseEdition& edition, CloseRoad road) {
    return road == CloseRoad::Current ? edition.current : edition.older;
}

// Whether the run prints its audit trail at all: the current road when the clerk asked for it;
// the older road always prints (an empty document when the trail was not asked for).
bool Prints(CloseRoad road, const CloseOptions& options) { return road == CloseRoad::Older || options.audit; }

std::string Fit8(std::string date) {
    date.resize(8, ' ');
    return date;
}

// Opens the printer the audit trail will go to, before anything is written. The raw printer by
// its device name (opened and closed again). The page printer: the program's current printer
// where the edition prints on it; otherwise the current road's by its list index and the older
// road's the system's default printer, either made the current printer.
bool AuditPrinterReady(const CloseEdition& edition, CloseRoad road, const CloseOptions& options) {
    try {
        if (road == CloseRoad::Current && !options.laser) {
            return CurrentPrintServices().OpenRawPrinter(options.raw_printer) != nullptr;
        }
        if (edition.audit_on_current_printer) return PrinterIndex(CurrentPrinter()) >= 0;
        if (road == CloseRoad::Current) {
            SelectPrinterByIndex(std::atoi(TrimBoth(options.printer_index).c_str()));
            return true;
        }
        std::string device = CurrentPrintServices().DefaultPrinter();
        if (device.empty() || !SelectPrinterByName(device)) {
            const auto names = PrinterNames();
            if (names.empty()) return false;
            SelectPrinterByIndex(0);
        }
        return true;
    } catch (const RuntimeError&) {
        return false;
    }
}

// Whether the new period starts in another month than the closed one ended: month and year
// compared, so a close a whole year after the last one still opens the new month.
bool StartsNewMonth(const std::string& new_start, const std::string& closed_end) {
    auto month_year = [](const std::string& date) {
        const std::string padded = date + std::string(8, ' ');
        return padded.substr(0, 2) + padded.substr(6, 2);
    };
    return month_year(new_start) != month_year(closed_end);
}

class RollForwardRun {
public:
    RollForwardRun(const std::string& folder, const CloseRoadEdition& road_edition, CloseRoad road,
                   const CloseOptions& options, const CloseProgress& progress, AuditTrail& audit, GuardedSteps& step,
                   CloseOutcome& outcome, const std::function<void()>& commit)
        : folder_(folder), road_(road), options_(options), progress_(progress), audit_(audit), step_(step),
          outcome_(outcome), commit_(commit), road_edition_(road_edition), edition_(*road_edition.roll) {}

    // Returns false when the trap chose to leave.
    bool Run() {
        if (!Start()) return false;
        if (!RollLots()) return false;
        if (road_ == CloseRoad::Current && options_.audit && !PrintAuditTrail()) return false;
        MastersRollRun masters{options_.new_start, new_month_, interface_on_, closed_end_};
        if (!RollMasters(folder_, edition_, masters, *amounts_, step_)) return false;
        if (!step_([&] {
                CloseAllFiles();
                WriteRecordBytes(folder_, kDateMasterWrite, 2, Fit8(options_.new_start));
                WriteRecordBytes(folder_, kDateMasterWrite, 3, Fit8(options_.new_end));
            }))
            return false;
        // DATEMAST.DAT holds the new period: the close's writes go to the files as one, and the
        // files are let go. A commit that fails has put every file back as it was, but for one
        // left to the next start (its commit point could not be taken back, or its files could
        // not be put back): its files hold what it wrote, and the next start finishes the close or
        // undoes it whole. That one is not refused (to be run again at once): its error says so,
        // and only Exit stays.
        try {
            commit_();
        } catch (const CommitLeftToNextStart& error) {
            outcome_.message = "The period close did not end: " + error.description() + ".";
            return false;
        } catch (const FolderRefusal&) {
            // A folder of the close gone from its path under the commit, every file put back: the
            // clerk has been told so, for the same close once it is back.
            outcome_.end = CloseEnd::Refused;
            return false;
        } catch (const RuntimeError& error) {
            outcome_.end = CloseEnd::Refused;
            outcome_.message = CloseNotStartedMessage(error.number(), error.what(), "the period's files");
            return false;
        }
        // The closed period's daily work files go once the period is closed, so that a close
        // that stops before that point leaves them in place.
        if (!step_([&] {
                DeleteDailyWorkFiles(folder_, DayNumberLenient(closed_start_), DayNumberLenient(closed_end_),
                                     road_edition_.deletes_feeding_work_files);
            }))
            return false;
        if (road_ == CloseRoad::Older && !PrintAuditTrail()) return false;
        outcome_.end = CloseEnd::Completed;
        return true;
    }

private:
    bool Start() {
        if (!step_([&] {
                CloseAllFiles();
                const std::string system = ReadRecordBytes(folder_, kSystemPlace, 1);
                interface_on_ = system.size() >= kInterfaceFlagAt && system[kInterfaceFlagAt - 1] == 'Y';
            }))
            return false;
        if (!step_([&] {
                const DateMaster dates = ReadDateMaster(folder_, Access::Read);
                processing_ = dates.processing;
                closed_start_ = dates.period_start;
                closed_end_ = dates.period_end;
            }))
            return false;
        if (!step_([&] {
                FixedAccounts fixed;
                if (interface_on_) fixed = LoadFixedAccounts(folder_, edition_);
                amounts_ = road_edition_.amounts(
                    {folder_, &edition_, std::move(fixed), road_edition_.lines, processing_, options_.class_name});
            }))
            return false;
        if (road_ == CloseRoad::Current && options_.audit && !options_.laser &&
            !step_([&] {
                control_string_ = ControlString(ReadPrinterCodes(folder_), PitchLetter(options_.font_size));
                CloseAllFiles();
            }))
            return false;
        new_month_ = StartsNewMonth(options_.new_start, closed_end_);
        if (Prints(road_, options_)) {
            if (!step_([&] { audit_.Create(); })) return false;
        }
        return true;
    }

    bool RollLots() {
        std::vector<ListedLot> lots;
        if (!step_([&] {
                RecordFile lot_data(DataFile(folder_, kLotDataFile.name), kLotDataFile.length, Access::ReadWrite,
                                    Share::LockWrite);
                RecordFile lot_list(DataFile(folder_, kLotListFile.name), kLotListFile.length, Access::ReadWrite,
                                    Share::LockWrite);
                lots = ReadLotList(lot_list, lot_data.RecordCount());
            }))
            return false;
        if (progress_.show_lot_box) progress_.show_lot_box();
        LotRoller roller(folder_, edition_, {closed_end_, interface_on_}, *amounts_);
        roller.on_lot_read = [&](const LotRecord& lot) {
            if (progress_.show_lot) progress_.show_lot(lot.LotId);
        };
        for (const ListedLot& lot : lots) {
            if (!roller.RollLot(lot.number, step_)) return false;
            ++outcome_.lots_rolled;
            if (options_.audit && !step_([&] { audit_.WriteLot(roller.lot().LotId, closed_start_, closed_end_); }))
                return false;
        }
        roller.Close();
        return true;
    }

    // Prints the audit trail. A print that fails keeps the file and lets the close go on; so does
    // a printed trail whose file cannot be removed, told as printed.
    bool PrintAuditTrail() {
        return step_([&] {
            if (road_ == CloseRoad::Current) audit_.WritePageBreak();
            audit_.Flush();
            CloseAllFiles();
            try {
                if (road_ == CloseRoad::Current && !options_.laser) {
                    if (PrintReportRaw(options_.raw_printer, control_string_, audit_.path()) !=
                        RawJobResult::Printed)
                        Keep(kPrinterNotRecognized);
                    return;
                }
                PagePrinter& printer = Printer();
                if (road_ == CloseRoad::Current) {
                    printer.SetOrientation(PageOrientation::Portrait);
                    printer.PrintLine("");
                    printer.SetFontName("Courier New");
                    printer.SetFontSize(options_.font_size);
                    printer.SetFontBold(true);
                    printer.SetFontItalic(false);
                    printer.SetScaleMode(5);
                } else {
                    printer.SetFontBold(false);
                    printer.SetFontItalic(false);
                    printer.SetScaleMode(5);
                    printer.SetOrientation(PageOrientation::Portrait);
                    printer.SetFontSize(10);
                    printer.SetFontName(options_.laser ? "Courier New" : "Courier 10 cpi");
                    printer.PrintLine("");
                }
                PrintReportOnPage(printer, audit_.path());
            } catch (const ReportFileLeft& left) {
                // Printed: only the file could not be removed after the job.
                outcome_.message = "The period was closed and the audit trail printed, but its file could not be "
                                   "removed (" + std::string(left.what()) + "). It is still in " + left.path() +
                                   " and need not be printed again.";
            } catch (const RuntimeError& error) {
                Printer().KillDoc();
                Keep(error.what());
            }
        });
    }

    void Keep(const std::string& why) {
        outcome_.kept_audit_trail = audit_.path();
        outcome_.message = "The period was closed, but the audit trail could not be printed (" + why +
                           "). It is kept in " + audit_.path() + ".";
    }

    const std::string& folder_;
    CloseRoad road_;
    const CloseOptions& options_;
    const CloseProgress& progress_;
    AuditTrail& audit_;
    GuardedSteps& step_;
    CloseOutcome& outcome_;
    const std::function<void()>& commit_;
    const CloseRoadEdition& road_edition_;
    const RollEdition& edition_;
    bool interface_on_ = false;
    bool new_month_ = false;
    std::string processing_, closed_start_, closed_end_, control_string_;
    std::unique_ptr<PeriodAmounts> amounts_;
};

CloseOutcome Refused(const std::string& message, const std::string& title = "") {
    CloseOutcome outcome;
    outcome.end = CloseEnd::Refused;
    outcome.message = message;
    outcome.title = title;
    return outcome;
}

// A folder of the close not at its path, told under its own title.
CloseOutcome Refused(const FolderMissing& missing) { return Refused(CloseNotStartedMessage(missing), missing.title()); }

// Holds every file of the list for the close and lets the holds serve the run's opens; or, when
// another program holds one of them (after the wait) or it cannot be written, holds none and
// returns the refusal the clerk is told (none where the holds told it).
std::optional<CloseOutcome> HoldTheCloseFiles(UnitOfWork& unit, const std::vector<UnitFile>& files,
                                              std::chrono::milliseconds wait) {
    try {
        unit.HoldAll(files, wait);
        for (const UnitFile& file : files) unit.File(file.path).ServeOpens(file.path);
        return std::nullopt;
    } catch (const FolderRefusal&) {
        // The holds told the clerk which folder is not there.
        unit.Release();
        return Refused("");
    } catch (const FolderMissing& missing) {
        unit.Release();
        return Refused(missing);
    } catch (const RuntimeError& error) {
        unit.Release();
        // The file that stopped the holds: one another program holds now (opened for reading
        // only, so that no file is made here, and not waited for), else the first that cannot be
        // opened for writing.
        auto first_refusing = [&](Access probe) -> std::string {
            for (const UnitFile& file : files) {
                const std::string path = ResolvePath(file.path);
                if (!PathExists(path)) continue;
                try {
                    RecordFile open(path, file.record_length, probe, Share::LockReadWrite, kRefuseAtOnce);
                } catch (const RuntimeError&) {
                    return NameOf(path);
                }
            }
            return "";
        };
        std::string name = error.number() == err::PermissionDenied ? first_refusing(Access::Read) : "";
        if (!name.empty()) return Refused(CloseNotStartedMessage(err::PermissionDenied, error.what(), name));
        name = first_refusing(Access::ReadWrite);
        if (error.number() == err::PermissionDenied) return Refused(CloseNotStartedMessage(0, error.what(), name));
        return Refused(CloseNotStartedMessage(error.number(), error.what(), name));
    }
}

}  // namespace

CloseOutcome RunPeriodClose(const std::string& folder, const CloseEdition& edition, CloseRoad road,
                            const CloseOptions& options, const CloseProgress& progress, const Trap& trap) {
    // What the checks read, a close stopped in the middle of writing may have left half written:
    // its work is put back first. A lot list entry naming another lot's record would bill and
    // roll the wrong lot.
    PeriodCheck check = PeriodCheck::Ok;
    std::string mismatch;
    const ReadLook look = LookedRead(
        {DataFile(folder, "DATEMAST.DAT"), DataFile(folder, kCalendarFile.name), DataFile(folder, kLotListFile.name),
         DataFile(folder, kLotDataFile.name)},
        folder, [&] {
            TakeTogether([&] {
                check = CheckNewPeriod(folder, options.new_start, options.new_end);
                mismatch = check == PeriodCheck::Ok ? LotListMismatch(folder) : std::string();
            });
        });
    if (look.waits()) return Refused(look.text, look.title);
    if (check != PeriodCheck::Ok) return Refused(PeriodCheckMessage(check));
    if (!mismatch.empty()) return Refused(mismatch);

    std::optional<AuditTrail> audit;
    try {
        audit.emplace(folder);
    } catch (const RuntimeError& error) {
        if (error.number() == 70) return Refused(kCloseAlreadyRunning);
        throw;
    }
    // The edition that prints on the program's current printer sends its raw job there too.
    CloseOptions run_options = options;
    if (edition.audit_on_current_printer) run_options.raw_printer = CurrentPrinter();
    if (Prints(road, run_options) && !AuditPrinterReady(edition, road, run_options))
        return Refused(kPrinterNotRecognized);

    // The ledger folder it posts to is looked for first, so that one not mounted is told once,
    // here, with nothing written.
    try {
        CheckCloseLedgerFolder(folder);
    } catch (const LedgerFolderMissing& missing) {
        audit->Release();
        return Refused(missing);
    }
    // Every file the close writes is held before its first write; the files it only reads are
    // opened once for the run.
    UnitOfWork unit;
    const std::vector<UnitFile> files = FilesTheCloseWrites(folder, edition, road);
    if (std::optional<CloseOutcome> refused = HoldTheCloseFiles(unit, files, options.hold_wait)) {
        audit->Release();
        return *refused;
    }
    // The journal postings of the run would be refused by a journal of the other edition's lines:
    // the close is refused before its first write instead.
    if (std::string refusal = CloseJournalRefusal(folder, RoadOf(edition, road).lines); !refusal.empty()) {
        unit.Release();
        audit->Release();
        return Refused(refusal);
    }
    // Another workstation's close of the same period may have ended between the check above and
    // these holds (this close waited for its audit trail meanwhile): the new period's start is
    // checked again on the dates as held, so that a period is never billed and rolled forward
    // twice.
    if (const PeriodCheck again = CheckNewStart(folder, options.new_start); again != PeriodCheck::Ok) {
        unit.Release();
        audit->Release();
        return Refused(PeriodCheckMessage(again));
    }
    unit.Describe(std::string(kPeriodCloseWork) + " (new period " + options.new_start + " to " + options.new_end + ")");
    KeptReadFiles kept;
    kept.Keep(folder);
    const std::function<void()> commit = [&] {
        kept.Release();
        try {
            unit.Commit();
        } catch (...) {
            unit.Release();
            throw;
        }
        unit.Release();
    };

    CloseOutcome outcome;
    GuardedSteps step(trap);
    auto roll_forward = [&] {
        RollForwardRun run(folder, RoadOf(edition, road), road, run_options, progress, *audit, step, outcome, commit);
        if (!run.Run() && outcome.end != CloseEnd::Refused) outcome.end = CloseEnd::Left;
    };
    if (road == CloseRoad::Older) {
        roll_forward();
    } else {
        const billing::BillingOutcome billed = billing::RunBillingPass(folder, edition.billing, progress, roll_forward);
        outcome.billing = billed.counts;
        if (billed.end == billing::BillingEnd::Left) outcome.end = CloseEnd::Left;
    }
    audit->Release();
    return outcome;
}

}  // namespace corvane
