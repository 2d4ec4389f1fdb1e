#include "acctpayments_core/payment_save.h"

#include <sys/stat.h>

#include <cctype>
#include <map>
#include <optional>

#include "acctpayments_core/aging.h"
#include "acctpayments_core/listed_rows.h"
#include "acctpayments_core/payment_period.h"
#include "acctpayments_core/payment_export.h"
#include "acctpayments_core/payment_register.h"
#include "common/iif/iif_writer.h"
#include "common/ledger/ledger_accounts.h"
#include "common/records/file_layout.h"
#include "common/records/record_io.h"
#include "common/records/unit_of_work.h"
#include "common/settings/system_settings.h"
#include "common/text/lenient_dates.h"
#include "common/trap/error_trap.h"
#include "common/text/text_helpers.h"
#include "lots/lot_files.h"
#include "masters/account_masters.h"
#include "platform/files/held_folders.h"
#include "platform/files/journal.h"
#include "platform/files/journal_recovery.h"
#include "platform/files/record_file.h"
#include "platform/files/started_folder.h"
#include "platform/files/text_file.h"
#include "platform/print/printer_codes.h"
#include "platform/print/report_job.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/conversions.h"
#include "platform/runtime/date_text.h"
#include "platform/runtime/msgbox.h"
#include "platform/runtime/number_text.h"
#include "platform/runtime/runtime_error.h"

namespace corvane {
namespace {

constexpr const char* kPaymentsTitle = "PAYMENTS";

PaymentNotice RegisterKept() {
    return {"The payments are posted. Their register was not printed: it stays in ACCPLIST.RPT in the data "
            "folder and is printed with the next register.",
            64, kPaymentsTitle};
}

// Long cents of a typed amount; beyond a Long is run-time error 6.
int32_t Cents(const std::string& typed) { return CLng(static_cast<double>(TypedCents(typed))); }

int32_t Plus(int32_t figure, int32_t amount) { return CLng(static_cast<double>(int64_t{figure} + amount)); }

char Kind(const std::string& type) { return type.size() == 1 ? type[0] : '\0'; }

bool IsNoteKind(char kind) { return kind == 'P' || kind == 'I'; }

int64_t FileSize(const std::string& path) {
    struct stat st {};
    return StatPath(ResolvePath(path), st) == 0 ? static_cast<int64_t>(st.st_size) : 0;
}

// A row to post: its amount and where it goes.
struct RowToPost {
    const PaymentRow* row;
    int32_t cents;
    int32_t record;  // LOTINFO.DAT
    int32_t note;    // LOTCNOTE.DAT, for "P" and "I"
    char kind;
};

// Whether the row is posted to its billing record: rows of other kinds, or with no record, add to
// the export's totals alone.
bool Posted(const RowToPost& post) {
    return post.record >= 1 && (post.kind == 'C' || post.kind == 'F' || IsNoteKind(post.kind));
}

// The files the Save reads and does not hold: the settings, the dates, the Quicken account names,
// the payer's account and the charge chains the feedlot balance is summed from.
std::vector<std::string> FilesReadUnheld(const std::string& folder) {
    return {DataFile(folder, "SYSTEM.DAT"),          DataFile(folder, kDateMasterFile),
            DataFile(folder, "QLEDGACT.DAT"),        DataFile(folder, kAccountFile.name),
            DataFile(folder, kRationChainFile.name), DataFile(folder, kFeeChainFile.name),
            DataFile(folder, kCreditChainFile.name)};
}

std::string ReadSystemRecord(const std::string& folder) {
    RecordFile system(DataFile(folder, "SYSTEM.DAT"), kSystemRecordLength, Access::Read, Share::Default);
    return system.Get(1);
}

// The payer's account as it is now; with no account number, the run's record with a blank ID.
AccountRecord PayerNow(const std::string& folder, const PaymentValues& v) {
    AccountRecord payer = v.payer;
    if (v.payer_account == 0) {
        payer.AccountId = "    ";
        return payer;
    }
    return DecodeRecord<AccountRecord>(ReadRecordBytes(
        folder, {kAccountFile.name, kAccountFile.length, Access::Read, Share::Default}, v.payer_account));
}

// Whether the interface is on by SYSTEM.DAT's record 1 as read now.
bool InterfaceOn(const std::string& system_record) { return SystemSettingsOf(system_record).InterfaceFlag == 'Y'; }

// Records of one file read once and changed in memory, written back in record order.
template <class R>
class Changed {
public:
    explicit Changed(const RecordFile& file) : file_(file) {}
    R& at(int32_t number) {
        auto it = records_.find(number);
        if (it == records_.end()) it = records_.emplace(number, GetRecord<R>(file_, number)).first;
        return it->second;
    }
    int32_t last() const { return records_.empty() ? 0 : records_.rbegin()->first; }
    void WriteTo(RecordFile& file) const {
        for (const auto& [number, record] : records_) PutRecord(file, number, record);
    }

private:
    const RecordFile& file_;
    std::map<int32_t, R> records_;
};

// What the Save's unit is, as the clerk knows it.
std::string PaymentWhat(const PaymentValues& v) { return "the payment of check " + TrimBoth(v.check_number); }

// The export's header lines when the file has none yet: a step of its own, before the test of
// the check's spread, so that a refused Save leaves them too. The file is held (created when
// missing) while they are written, and they reach it whole or not at all: a Save that stops
// during them leaves no file, or an empty one as it was.
void StartPaymentExport(const std::string& export_path, const std::string& what) {
    if (!iif::NeedsHeader(export_path)) return;
    UnitOfWork unit;
    unit.Hold(export_path, 1, kUnitHoldWait);
    unit.Describe(what);
    const std::string header = iif::PaymentExportHeader();
    UnitOfWork::Reserve(ResolvePath(export_path), static_cast<int64_t>(header.size()));
    iif::AppendWithHeader(export_path, header, "");
    unit.Commit();
}

// What the Save goes by that it reads under its holds, as the files stand then: SYSTEM.DAT
// (whether the payments are exported), where the interface is on the Quicken account names the
// export's lines name, DATEMAST.DAT (the billing period the date falls in), the payer's account,
// and what became of each row that carries an amount since the Ok listed it. A figure the run
// kept from its start or from the Ok would post by a period another workstation has closed
// since, or export to names changed since.
struct OnFileNow {
    std::string system_record;
    DateMaster dates;
    LedgerAccountTable quicken_accounts;
    AccountRecord payer;
    std::vector<SinceListed> verdicts;
};

// The files the Save writes and the records it writes to them, worked out in memory before the
// first write.
struct Posting {
    Posting(const std::string& folder, bool any_note, const RegisterCounters& counters)
        : info_file(folder, kLotInfoFile, kOpenPlain),
          payment_file(folder, kPaymentFile, kOpenDenyWriters),
          infos(info_file),
          register_text(counters, FormatDate(Today(), "mm-dd-yyyy")) {
        if (any_note) {
            note_file.emplace(folder, kCattleNoteChainFile, kOpenDenyWriters);
            notes.emplace(*note_file);
        }
    }
    LayoutFile info_file;
    LayoutFile payment_file;
    std::optional<LayoutFile> note_file;
    Changed<LotInfoRecord> infos;
    std::optional<Changed<CattleNoteRecord>> notes;
    std::vector<std::pair<int32_t, PaymentRecord>> payments;
    RegisterText register_text;
    std::string register_file_text;  // what ACCPLIST.RPT gets
    std::string export_text;         // the Quicken transactions
    int32_t grand_total = 0;
};

// One Save, its steps in the order they run (Run): the rows taken and the check's spread tested,
// every file held and what the Save goes by read under the holds, the refusals, the records
// worked out, room made, the writes and their commit, the register printed.
class PaymentSave {
public:
    PaymentSave(PaymentRun& run, const std::vector<PaymentRow>& rows, const std::string& device)
        : run_(run),
          v_(*run.values),
          rows_(rows),
          device_(device),
          folder_(run.settings.folder),
          what_(PaymentWhat(v_)),
          export_path_(DataFile(folder_, kPaymentExportFile)),
          register_path_(DataFile(folder_, kPaymentRegisterFile)),
          print_(v_.print_flag == 'Y'),
          raw_(print_ && v_.printer_type == 'D') {}

    SaveOutcome Run() {
        if (run_.posted_serial == v_.serial) {
            outcome_.notices.push_back({"These payments are already posted. They were not posted again.", 272,
                                        kPaymentsTitle});
            outcome_.close_form = true;
            return Ends(SaveOutcome::Result::AlreadyPosted);
        }
        // The export's header lines, when the interface is on and the file has none yet.
        if (run_.settings.InterfaceOn()) StartPaymentExport(export_path_, what_);
        if (raw_) control_string_ = ControlString(ReadPrinterCodes(folder_), PitchLetter(kRegisterFontSize));
        if (!TakeRows()) return Refused(SaveOutcome::Result::NotDisbursed,
                                        {"ALL MONEY HAS NOT BEEN DISBURSED", 272, kPaymentsTitle});

        const ReadLook look = HoldAndRead();
        if (look.waits()) return Refused(SaveOutcome::Result::Waits, {look.text, mb::Refusal, look.title});
        // The date against the period as it stands: a close since the Ok may have begun a period
        // that it falls before, which the clerk is told in the words of the Ok's refusal, or may
        // have moved it from the period carried forward into the current one.
        date_class_ = PaymentDateClass(v_.date_paid, now_.dates);
        if (date_class_ == DateClass::Before) {
            return Refused(SaveOutcome::Result::DateBeforePeriod, {kDatePriorPrompt, kDateErrorStyle, kDateErrorTitle});
        }
        // Whoever changed them since the Ok (another clerk's payment, a close, a stopped save
        // undone), nothing is posted to a record that is no longer the one listed, nor over a
        // balance other than the one the clerk spread the check over.
        if (!AllAsListed(now_.verdicts)) {
            return Refused(SaveOutcome::Result::NotAsListed, NotAsListedNotice(listed_, now_.verdicts));
        }

        Posting posting(folder_, any_note_, run_.counters);
        WorkOut(posting);
        Reserve(posting);
        Write(posting);
        // Every write reaches the files here, all of them or none.
        unit_->Commit();
        Keep(posting);

        outcome_.close_form = true;
        if (raw_) PrintRegister();
        return Ends(SaveOutcome::Result::Posted);
    }

private:
    SaveOutcome Ends(SaveOutcome::Result result) {
        outcome_.result = result;
        return outcome_;
    }

    // Nothing posted: the holds let go, the clerk told why.
    SaveOutcome Refused(SaveOutcome::Result result, PaymentNotice notice) {
        if (unit_) unit_->Release();
        outcome_.notices.push_back(std::move(notice));
        return Ends(result);
    }

    // The rows that carry an amount, and whether they spread the whole check, to the cent. Those
    // that go to a billing record are kept as the Ok listed them, to be compared under the holds.
    // A row with no amount is not compared: nothing is written to it, so what was paid or charged
    // on it meanwhile cannot be paid twice by this Save, and a clerk is not sent back to list
    // again for an item of the account that nobody pays.
    bool TakeRows() {
        int64_t spread = 0;
        for (const PaymentRow& row : rows_) {
            const int32_t cents = Cents(row.to_pay);
            spread += cents;
            if (cents == 0) continue;
            posts_.push_back(RowToPost{&row, cents, CLng(Val(row.record)), CLng(Val(row.link)), Kind(row.type)});
        }
        if (spread != v_.check_cents) return false;
        for (const RowToPost& post : posts_) {
            any_note_ = any_note_ || IsNoteKind(post.kind);
            if (!Posted(post)) continue;
            const PaymentRow& row = *post.row;
            listed_.push_back({post.record, IsNoteKind(post.kind) ? post.note : 0, post.kind,
                               OpenBalance{Cents(row.previous_balance), Cents(row.open_balance)}, row.lot_id,
                               row.description});
        }
        return true;
    }

    // Every file the Save writes, held before the first write, all of them or none: the lot files
    // with other writers locked out (another clerk's Ok may go on reading them), the register and
    // the export with every other program locked out. A file the hold created and the Save never
    // wrote is removed again when the unit ends. The export is held where the interface is on as
    // the run knows it; where SYSTEM.DAT says so only now, the holds are let go and taken again
    // with it.
    ReadLook HoldAndRead() {
        bool hold_export = run_.settings.InterfaceOn();
        for (;;) {
            std::vector<UnitFile> held{{DataFile(folder_, kLotInfoFile.name), kLotInfoFile.length, Share::LockWrite}};
            if (any_note_) {
                held.push_back(
                    {DataFile(folder_, kCattleNoteChainFile.name), kCattleNoteChainFile.length, Share::LockWrite});
            }
            held.push_back({DataFile(folder_, kPaymentFile.name), kPaymentFile.length, Share::LockWrite});
            if (print_) held.push_back({register_path_, 1, Share::LockReadWrite});
            if (hold_export) held.push_back({export_path_, 1, Share::LockReadWrite});
            unit_.emplace();
            unit_->HoldAll(held, kUnitHoldWait);
            unit_->Describe(what_);
            const ReadLook look = ReadUnderHolds();
            if (look.waits() || hold_export || !Interfaced()) return look;
            unit_.reset();
            hold_export = true;
        }
    }

    // Under the holds, everything the Save goes by and does not hold, read as it stands. The holds
    // undo the work a stopped program left over the data folder, but a journal that waits keeps
    // them off only the files they hold: these are read with a look for such work before and
    // after (LookedRead), as a screen reads them, so that none is read half written. The period
    // close holds LOTINFO.DAT with DATEMAST.DAT, so no close ends while they are read.
    ReadLook ReadUnderHolds() {
        return LookedRead(FilesReadUnheld(folder_), folder_, [&] {
            OnFileNow now;
            now.system_record = ReadSystemRecord(folder_);
            now.dates = PeriodAsStored(folder_);
            if (InterfaceOn(now.system_record)) now.quicken_accounts = LoadQuickenAccounts(folder_);
            now.payer = PayerNow(folder_, v_);
            LayoutFile info_file(folder_, kLotInfoFile, kOpenPlain);
            std::optional<LayoutFile> note_file;
            if (any_note_) note_file.emplace(folder_, kCattleNoteChainFile, kOpenDenyWriters);
            ChainFile rations(folder_, kRationChainFile), fees(folder_, kFeeChainFile),
                credits(folder_, kCreditChainFile);
            now.verdicts = RowsSinceListed(info_file, note_file ? &*note_file : nullptr,
                                           ChargeChainFiles{rations, fees, credits}, listed_, v_.payer_account);
            now_ = std::move(now);
        });
    }

    bool Interfaced() const { return InterfaceOn(now_.system_record); }

    // Every row's records in memory: the billing record's aging and received figures, the note's,
    // one payment chained from the billing record, the register's line and the export's totals.
    void WorkOut(Posting& p) {
        int32_t next_payment = CLng(static_cast<double>(p.payment_file.ByteLength()) / PaymentRecord::kLength + 1);
        const int16_t day = DayNumberLenient(v_.date_paid);
        const size_t slot = ReceivedSlot(date_class_);
        const std::string payer_text = RegisterPayer(now_.payer);
        const bool interfaced = Interfaced();
        ExportTotals exports;
        for (const RowToPost& post : posts_) {
            const PaymentRow& row = *post.row;
            if (interfaced) exports.Add(row.lot_id, row.type, post.cents);
            if (!Posted(post)) continue;
            LotInfoRecord& info = p.infos.at(post.record);
            // Note principal is not part of the billed balance the aging amounts age.
            if (post.kind != 'P') ApplyPaymentToAging(info, post.cents);

            PaymentRecord payment;
            payment.PayDay = day;
            payment.PayAccount = v_.payer_account;
            payment.PayCheckNo = PadRight(v_.check_number, 6);
            payment.PayAmount = post.cents;
            payment.PayKind = std::string(1, post.kind);
            payment.PayNoteLot = IsNoteKind(post.kind) ? PadRight(row.lot_id, 8) + "  " : std::string(10, ' ');
            payment.PayNoteRecord = IsNoteKind(post.kind) ? post.note : 0;
            payment.PayPrevious = info.PaymentHead;
            payment.PayInfoRecord = post.record;
            info.PaymentHead = next_payment;
            p.payments.emplace_back(next_payment, payment);
            next_payment = Plus(next_payment, 1);

            if (print_) {
                p.register_text.Entry(
                    RegisterEntryLine(day, row.lot_id, payment.PayCheckNo, post.cents, post.kind, payer_text));
            }
            switch (post.kind) {
                case 'C': info.ChargePaid[slot] = Plus(info.ChargePaid[slot], post.cents); break;
                case 'F': info.FeedFinancePaid[slot] = Plus(info.FeedFinancePaid[slot], post.cents); break;
                case 'P': {
                    CattleNoteRecord& note = p.notes->at(post.note);
                    note.NotePrincipal[slot] = Plus(note.NotePrincipal[slot], post.cents);
                    break;
                }
                case 'I': {
                    CattleNoteRecord& note = p.notes->at(post.note);
                    note.NoteInterestReceived[slot] = Plus(note.NoteInterestReceived[slot], post.cents);
                    info.CattleFinancePaid[slot] = Plus(info.CattleFinancePaid[slot], post.cents);
                    break;
                }
            }
        }
        p.grand_total = run_.grand_total_cents;
        if (print_) {
            p.register_text.CheckTotal(v_.check_cents);
            p.grand_total = Plus(p.grand_total, v_.check_cents);
        }
        // Dot matrix: the file holds this Save's register after any the run could not print.
        p.register_file_text = raw_ ? run_.unprinted_register + p.register_text.text() : p.register_text.text();
        if (interfaced) {
            p.export_text = PaymentExportLines(exports, v_.date_paid, now_.quicken_accounts, now_.payer.AccountName);
        }
    }

    // Room for everything that grows, so a full disk is met before the first write.
    void Reserve(const Posting& p) const {
        if (!p.payments.empty()) {
            UnitOfWork::Reserve(p.payment_file.path(), int64_t{p.payments.back().first} * PaymentRecord::kLength);
        }
        UnitOfWork::Reserve(p.info_file.path(), int64_t{p.infos.last()} * LotInfoRecord::kLength);
        if (p.notes) UnitOfWork::Reserve(p.note_file->path(), int64_t{p.notes->last()} * CattleNoteRecord::kLength);
        if (print_) {
            UnitOfWork::Reserve(ResolvePath(register_path_), (raw_ ? 0 : FileSize(register_path_)) +
                                                                 static_cast<int64_t>(p.register_file_text.size()));
        }
        if (!p.export_text.empty()) {
            UnitOfWork::Reserve(ResolvePath(export_path_),
                                FileSize(export_path_) + static_cast<int64_t>(p.export_text.size()) + 256);
        }
    }

    void Write(Posting& p) {
        if (p.notes) p.notes->WriteTo(*p.note_file);
        p.infos.WriteTo(p.info_file);
        for (const auto& [number, payment] : p.payments) PutRecord(p.payment_file, number, payment);
        if (print_) {
            if (raw_) {
                WriteTextFile(ResolvePath(register_path_), p.register_file_text);
            } else {
                AppendTextFile(ResolvePath(register_path_), p.register_file_text);
            }
        }
        if (!p.export_text.empty()) iif::AppendWithHeader(export_path_, iif::PaymentExportHeader(), p.export_text);
    }

    // Posted: the run goes on from what this Save posted and read.
    void Keep(const Posting& p) {
        run_.counters = p.register_text.counters();
        if (raw_) run_.unprinted_register = p.register_file_text;
        run_.grand_total_cents = p.grand_total;
        run_.settings.system_record = now_.system_record;
        run_.settings.dates = now_.dates;
        if (Interfaced()) run_.settings.quicken_accounts = now_.quicken_accounts;
        run_.values->payer = now_.payer;
        run_.posted_serial = v_.serial;
    }

    // Dot matrix: the register printed as a raw job; where it does not print, it stays in its file
    // for the next register.
    void PrintRegister() {
        try {
            if (PrintReportRaw(device_, control_string_, ResolvePath(register_path_)) == RawJobResult::UnknownPrinter) {
                outcome_.notices.push_back({kPrinterNotRecognized, 0, ""});
                outcome_.notices.push_back(RegisterKept());
            } else {
                run_.unprinted_register.clear();
            }
        } catch (const ReportFileLeft& left) {
            run_.unprinted_register.clear();
            // The next Save's register replaces the file: this one does not go out again.
            outcome_.notices.push_back(
                RegisterFileLeft("The payments are posted and their register printed", left, " and is not printed again"));
        } catch (const RuntimeError& e) {
            // Posted in the folder held, which has left its path since (removed as the Save
            // committed): its register cannot be made or read there, and the clerk is told why.
            if (const auto gone = StartedFolderGone(folder_)) {
                outcome_.notices.push_back(RegisterNotMade(*gone));
                return;
            }
            outcome_.notices.push_back({ErrorTrapMessage(e.number(), e.description()), 16, kPaymentsTitle});
            outcome_.notices.push_back(RegisterKept());
        }
    }

    PaymentRun& run_;
    const PaymentValues& v_;
    const std::vector<PaymentRow>& rows_;
    const std::string& device_;
    const std::string& folder_;
    const std::string what_;
    const std::string export_path_;
    const std::string register_path_;
    const bool print_;
    const bool raw_;
    std::string control_string_;
    std::vector<RowToPost> posts_;
    std::vector<ListedRow> listed_;
    bool any_note_ = false;
    std::optional<UnitOfWork> unit_;
    OnFileNow now_;
    DateClass date_class_ = DateClass::Within;
    SaveOutcome outcome_;
};

}  // namespace

SaveOutcome SavePayment(PaymentRun& run, const std::vector<PaymentRow>& rows, const std::string& device) {
    if (!run.values) return SaveOutcome{};
    try {
        return PaymentSave(run, rows, device).Run();
    } catch (const FolderRefusal&) {
        // The holds found the data folder not there (the export's among them): the clerk has been
        // told which, and nothing was posted or made, the export included. The form stays, for
        // another Save once the folder is back.
        SaveOutcome refused;
        refused.result = SaveOutcome::Result::Waits;
        return refused;
    }
}

PaymentNotice NotSavedNotice(const PaymentRun& run, const RuntimeError& error) {
    const auto sentence = [](std::string text) {
        if (!text.empty()) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
        return text;
    };
    if (const auto* left = dynamic_cast<const CommitLeftToNextStart*>(&error)) {
        const bool in_doubt = dynamic_cast<const CommitInDoubt*>(&error) != nullptr;
        return {"Err...." + sentence(left->told()) + " !!", mb::Refusal,
                in_doubt ? "PAYMENT MAY BE ON FILE" : "PAYMENT NOT SAVED"};
    }
    const std::string what = run.values ? PaymentWhat(*run.values) : std::string("the payment");
    return {"Err...." + sentence(what) + " was not saved: nothing was written....Enter it again !!", mb::Refusal,
            "PAYMENT NOT SAVED"};
}

}  // namespace corvane
