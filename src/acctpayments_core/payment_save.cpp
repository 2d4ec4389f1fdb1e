#include "acctpayments_core/payment_save.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>

#include "acctpayments_core/aging.h"
#include "acctpayments_core/listed_rows.h"
#include "acctpayments_core/payment_export.h"
#include "acctpayments_core/payment_register.h"
#include "common/iif/iif_writer.h"
#include "common/records/file_layout.h"
#include "common/records/record_io.h"
#include "common/records/unit_of_work.h"
#include "common/settings/system_settings.h"
#include "common/text/lenient_dates.h"
#include "common/trap/error_trap.h"
#include "common/text/text_helpers.h"
#include "lots/lot_files.h"
#include "masters/account_masters.h"
#include "platform/files/journal.h"
#include "platform/files/journal_recovery.h"
#include "platform/files/record_file.h"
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
    return ::stat(ResolvePath(path).c_str(), &st) == 0 ? static_cast<int64_t>(st.st_size) : 0;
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

// The files the Save reads and does not hold: the settings, the payer's account and the charge
// chains the feedlot balance is summed from.
std::vector<std::string> FilesReadUnheld(const std::string& folder) {
    return {DataFile(folder, "SYSTEM.DAT"), DataFile(folder, kAccountFile.name), DataFile(folder, kRationChainFile.name),
            DataFile(folder, kFeeChainFile.name), DataFile(folder, kCreditChainFile.name)};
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
bool InterfaceOn(const PaymentSettings& settings, const std::string& system_record) {
    PaymentSettings now = settings;
    now.system_record = system_record;
    return now.InterfaceOn();
}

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

}  // namespace

SaveOutcome SavePayment(PaymentRun& run, const std::vector<PaymentRow>& rows, const std::string& device) {
    SaveOutcome outcome;
    if (!run.values) return outcome;
    const PaymentValues& v = *run.values;
    const std::string& folder = run.settings.folder;
    if (run.posted_serial == v.serial) {
        outcome.result = SaveOutcome::Result::AlreadyPosted;
        outcome.notices.push_back({"These payments are already posted. They were not posted again.", 272,
                                   kPaymentsTitle});
        outcome.close_form = true;
        return outcome;
    }

    // The export's header lines, when the interface is on and the file has none yet.
    const std::string export_path = DataFile(folder, kPaymentExportFile);
    const std::string what = PaymentWhat(v);
    if (run.settings.InterfaceOn()) StartPaymentExport(export_path, what);
    const bool print = v.print_flag == 'Y';
    const bool raw = print && v.printer_type == 'D';
    std::string control_string;
    if (raw) control_string = ControlString(ReadPrinterCodes(folder), PitchLetter(kRegisterFontSize));

    // The rows must spread the whole check, to the cent.
    std::vector<RowToPost> posts;
    int64_t spread = 0;
    for (const PaymentRow& row : rows) {
        const int32_t cents = Cents(row.to_pay);
        spread += cents;
        if (cents == 0) continue;
        posts.push_back(RowToPost{&row, cents, CLng(Val(row.record)), CLng(Val(row.link)), Kind(row.type)});
    }
    if (spread != v.check_cents) {
        outcome.result = SaveOutcome::Result::NotDisbursed;
        outcome.notices.push_back({"ALL MONEY HAS NOT BEEN DISBURSED", 272, kPaymentsTitle});
        return outcome;
    }

    // The rows that carry an amount, as the Ok listed them. A row with no amount is not
    // compared: nothing is written to it, so what was paid or charged on it meanwhile cannot be
    // paid twice by this Save, and a clerk is not sent back to list again for an item of the
    // account that nobody pays.
    std::vector<ListedRow> listed;
    for (const RowToPost& post : posts) {
        if (!Posted(post)) continue;
        const PaymentRow& row = *post.row;
        listed.push_back({post.record, IsNoteKind(post.kind) ? post.note : 0, post.kind,
                          OpenBalance{Cents(row.previous_balance), Cents(row.open_balance)}, row.lot_id,
                          row.description});
    }

    // Every file the Save writes, held before the first write, all of them or none: the lot
    // files with other writers locked out (another clerk's Ok may go on reading them), the
    // register and the export with every other program locked out. A file the hold created
    // and the Save never wrote is removed again when the unit ends.
    //
    // Under the holds, the settings, the payer and the rows as they are now. The holds undo the
    // work a stopped program left over the data folder, but a journal that waits keeps them off
    // only the files they hold: SYSTEM.DAT, the payer's account and the charge chains, which the
    // Save reads and does not hold, are read with a look for such work before and after
    // (LookedRead), as a screen reads them, so that none is read half written.
    const std::string register_path = DataFile(folder, kPaymentRegisterFile);
    const bool any_note = std::any_of(posts.begin(), posts.end(), [](const RowToPost& p) { return IsNoteKind(p.kind); });
    // The export is held where the interface is on as the run knows it; where SYSTEM.DAT says so
    // only now, the holds are let go and taken again with it.
    bool hold_export = run.settings.InterfaceOn();
    std::optional<UnitOfWork> unit;
    std::string system_record;
    AccountRecord payer;
    std::vector<SinceListed> verdicts;
    for (;;) {
        std::vector<UnitFile> held{{DataFile(folder, kLotInfoFile.name), kLotInfoFile.length, Share::LockWrite}};
        if (any_note) held.push_back({DataFile(folder, kCattleNoteChainFile.name), kCattleNoteChainFile.length, Share::LockWrite});
        held.push_back({DataFile(folder, kPaymentFile.name), kPaymentFile.length, Share::LockWrite});
        if (print) held.push_back({register_path, 1, Share::LockReadWrite});
        if (hold_export) held.push_back({export_path, 1, Share::LockReadWrite});
        unit.emplace();
        unit->HoldAll(held, kUnitHoldWait);
        unit->Describe(what);
        const ReadLook look = LookedRead(FilesReadUnheld(folder), folder, [&] {
            system_record = ReadSystemRecord(folder);
            payer = PayerNow(folder, v);
            LayoutFile info_file(folder, kLotInfoFile, kOpenPlain);
            std::optional<LayoutFile> note_file;
            if (any_note) note_file.emplace(folder, kCattleNoteChainFile, kOpenDenyWriters);
            ChainFile rations(folder, kRationChainFile), fees(folder, kFeeChainFile), credits(folder, kCreditChainFile);
            verdicts = RowsSinceListed(info_file, note_file ? &*note_file : nullptr,
                                       ChargeChainFiles{rations, fees, credits}, listed, v.payer_account);
        });
        if (look.waits()) {
            unit->Release();
            outcome.result = SaveOutcome::Result::Waits;
            outcome.notices.push_back({look.text, mb::Refusal, look.title});
            return outcome;
        }
        if (hold_export || !InterfaceOn(run.settings, system_record)) break;
        unit.reset();
        hold_export = true;
    }
    const bool interfaced = InterfaceOn(run.settings, system_record);
    // Whoever changed them since the Ok (another clerk's payment, a close, a stopped save
    // undone), nothing is posted to a record that is no longer the one listed, nor over a balance
    // other than the one the clerk spread the check over.
    if (!AllAsListed(verdicts)) {
        unit->Release();
        outcome.result = SaveOutcome::Result::NotAsListed;
        outcome.notices.push_back(NotAsListedNotice(listed, verdicts));
        return outcome;
    }
    {
        LayoutFile info_file(folder, kLotInfoFile, kOpenPlain);
        LayoutFile payment_file(folder, kPaymentFile, kOpenDenyWriters);
        std::optional<LayoutFile> note_file;
        if (any_note) note_file.emplace(folder, kCattleNoteChainFile, kOpenDenyWriters);

        Changed<LotInfoRecord> infos(info_file);
        std::optional<Changed<CattleNoteRecord>> notes;
        if (note_file) notes.emplace(*note_file);
        std::vector<std::pair<int32_t, PaymentRecord>> payments;
        int32_t next_payment = CLng(static_cast<double>(payment_file.ByteLength()) / PaymentRecord::kLength + 1);
        const int16_t day = DayNumberLenient(v.date_paid);
        const size_t slot = static_cast<size_t>(v.date_class == 2 ? 1 : 0);
        const std::string payer_text = RegisterPayer(payer);
        RegisterText register_text(run.counters, FormatDate(Today(), "mm-dd-yyyy"));
        ExportTotals exports;

        for (const RowToPost& post : posts) {
            const PaymentRow& row = *post.row;
            if (interfaced) exports.Add(row.lot_id, row.type, post.cents);
            if (!Posted(post)) continue;
            LotInfoRecord& info = infos.at(post.record);
            // Note principal is not part of the billed balance the aging amounts age.
            if (post.kind != 'P') ApplyPaymentToAging(info, post.cents);

            PaymentRecord payment;
            payment.PayDay = day;
            payment.PayAccount = v.payer_account;
            payment.PayCheckNo = PadRight(v.check_number, 6);
            payment.PayAmount = post.cents;
            payment.PayKind = std::string(1, post.kind);
            payment.PayNoteLot = IsNoteKind(post.kind) ? PadRight(row.lot_id, 8) + "  " : std::string(10, ' ');
            payment.PayNoteRecord = IsNoteKind(post.kind) ? post.note : 0;
            payment.PayPrevious = info.PaymentHead;
            payment.PayInfoRecord = post.record;
            info.PaymentHead = next_payment;
            payments.emplace_back(next_payment, payment);
            next_payment = Plus(next_payment, 1);

            if (print) {
                register_text.Entry(RegisterEntryLine(day, row.lot_id, payment.PayCheckNo, post.cents, post.kind,
                                                      payer_text));
            }
            switch (post.kind) {
                case 'C': info.ChargePaid[slot] = Plus(info.ChargePaid[slot], post.cents); break;
                case 'F': info.FeedFinancePaid[slot] = Plus(info.FeedFinancePaid[slot], post.cents); break;
                case 'P': {
                    CattleNoteRecord& note = notes->at(post.note);
                    note.NotePrincipal[slot] = Plus(note.NotePrincipal[slot], post.cents);
                    break;
                }
                case 'I': {
                    CattleNoteRecord& note = notes->at(post.note);
                    note.NoteInterestReceived[slot] = Plus(note.NoteInterestReceived[slot], post.cents);
                    info.CattleFinancePaid[slot] = Plus(info.CattleFinancePaid[slot], post.cents);
                    break;
                }
            }
        }
        int32_t grand_total = run.grand_total_cents;
        if (print) {
            register_text.CheckTotal(v.check_cents);
            grand_total = Plus(grand_total, v.check_cents);
        }
        std::string export_text;
        if (interfaced) export_text = PaymentExportLines(exports, v.date_paid, run.settings.quicken_accounts, payer.AccountName);

        // Room for everything that grows, so a full disk is met before the first write.
        if (!payments.empty()) {
            UnitOfWork::Reserve(payment_file.path(), int64_t{payments.back().first} * PaymentRecord::kLength);
        }
        UnitOfWork::Reserve(info_file.path(), int64_t{infos.last()} * LotInfoRecord::kLength);
        if (notes) UnitOfWork::Reserve(note_file->path(), int64_t{notes->last()} * CattleNoteRecord::kLength);
        // Dot matrix: the file holds this Save's register after any the run could not print.
        const std::string register_file_text = raw ? run.unprinted_register + register_text.text() : register_text.text();
        if (print) {
            UnitOfWork::Reserve(ResolvePath(register_path),
                                (raw ? 0 : FileSize(register_path)) + static_cast<int64_t>(register_file_text.size()));
        }
        if (interfaced && !export_text.empty()) {
            UnitOfWork::Reserve(ResolvePath(export_path),
                                FileSize(export_path) + static_cast<int64_t>(export_text.size()) + 256);
        }

        // The writes.
        if (notes) notes->WriteTo(*note_file);
        infos.WriteTo(info_file);
        for (const auto& [number, payment] : payments) PutRecord(payment_file, number, payment);
        if (print) {
            if (raw) {
                WriteTextFile(ResolvePath(register_path), register_file_text);
            } else {
                AppendTextFile(ResolvePath(register_path), register_file_text);
            }
        }
        if (interfaced && !export_text.empty()) iif::AppendWithHeader(export_path, iif::PaymentExportHeader(), export_text);
        // Every write reaches the files here, all of them or none.
        unit->Commit();

        run.counters = register_text.counters();
        if (raw) run.unprinted_register = register_file_text;
        run.grand_total_cents = grand_total;
        run.settings.system_record = system_record;
        run.values->payer = payer;
        run.posted_serial = v.serial;
    }

    outcome.result = SaveOutcome::Result::Posted;
    outcome.close_form = true;
    if (raw) {
        try {
            if (PrintReportRaw(device, control_string, ResolvePath(register_path)) == RawJobResult::UnknownPrinter) {
                outcome.notices.push_back({kPrinterNotRecognized, 0, ""});
                outcome.notices.push_back(RegisterKept());
            } else {
                run.unprinted_register.clear();
            }
        } catch (const ReportFileLeft& left) {
            run.unprinted_register.clear();
            // The next Save's register replaces the file: this one does not go out again.
            outcome.notices.push_back(
                RegisterFileLeft("The payments are posted and their register printed", left, " and is not printed again"));
        } catch (const RuntimeError& e) {
            outcome.notices.push_back({ErrorTrapMessage(e.number(), e.description()), 16, kPaymentsTitle});
            outcome.notices.push_back(RegisterKept());
        }
    }
    return outcome;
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
