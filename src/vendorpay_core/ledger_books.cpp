// The ledger edition's booking: one debit per commodity account and a credit to the payable
// account posted to the journal, and the check queued in the bank's check batch.
#include <optional>

#include "common/ledger/check_batch.h"
#include "common/ledger/journal_files.h"
#include "common/ledger/journal_posting.h"
#include "common/ledger/ledger_accounts.h"
#include "common/ledger/ledger_batch.h"
#include "common/text/text_helpers.h"
#include "vendorpay_core/check_stub.h"
#include "vendorpay_core/payment_books.h"

namespace corvane {
namespace {

// These are slots of the request's fixed accounts. Slot 1 is credited with the whole payment, and
// slot 6 is debited for a ticket whose commodity account is not usable.
constexpr int kPayableAccount = 1;
constexpr int kFallbackDebitAccount = 6;

// Writes nothing while the system record's interface flag is not 'Y'. Reserve, What and Write do
// nothing until a Prepare has run to its end.
class LedgerBooks : public PaymentBooksWriter {
public:
    std::optional<PaymentRefusal> Prepare(const PaymentRequest& request, const std::vector<TicketRecord>& tickets,
                                          const VendorRecord& vendor, double paid_total) override {
        if (SystemSettingsOf(request.system_record).InterfaceFlag != 'Y') return std::nullopt;
        folder_ = request.folder;
        batch_.clear();
        // tickets[i] is paired with request.entries[i] by position, so the two must list the same
        // tickets in the same order.
        for (size_t i = 0; i < tickets.size(); ++i) {
            std::string account = ReadLedgerAccount(folder_, request.edition->commodity_accounts_file,
                                                    PaymentAccountRecord(TicketCommodityNumber(request.commodity_key_list, tickets[i])));
            // For example, a ticket whose commodity has no usable account is debited to fixed
            // account 6.
            if (!IsUsableLedgerAccount(account)) account = Fixed(request, kFallbackDebitAccount);
            AddLedgerAmount(batch_, account, "D", EntryCents(request.entries[i].amount));
        }
        AddLedgerAmount(batch_, Fixed(request, kPayableAccount), "C", EntryCents(paid_total));
        const char bank = SystemSettingsOf(request.system_record).BankLetter;
        // A bank letter outside A to Z, such as a blank, becomes 'A'. Files applies the same rule,
        // so the batch file it names is the one written.
        bank_ = (bank >= 'A' && bank <= 'Z') ? bank : 'A';
        date_ = request.date_text;
        reference_ = request.check_text;
        name_ = vendor.VendorName;
        ledger_folder_ = LedgerFolder(folder_);
        queue_ = SystemSettingsOf(request.system_record).CheckQueueFlag == 'Y';
        if (queue_) {
            setup_ = ReadCheckBatchSetup(ledger_folder_);
            // The check layout is tested here, before anything is reserved or written, so an
            // unusable layout refuses the payment with the focus on the voucher.
            const std::string problem = CheckLayoutProblem(setup_.layout);
            if (!problem.empty()) {
                return PaymentRefusal{"Err....The check layout in CHECKFMT.DAT cannot be used: " + problem +
                                          ". Nothing was posted !!",
                                      "CHECK FORMAT", PaymentRefusal::Focus::Voucher};
            }
            check_.date = request.date_text;
            check_.check_no = request.check_text;
            check_.payee = vendor.VendorName;
            check_.address1 = vendor.VendorAddress;
            check_.address2 = vendor.VendorCityStateZip;
            // The stub's cells are built from the entries and the open-ticket rows, laid out by
            // CheckStubLines.
            check_.stub = CheckStubLines(vendor.VendorName, request.date_text, paid_total, request.entries,
                                         request.open_ticket_list);
        }
        active_ = true;
        return std::nullopt;
    }

    std::vector<UnitFile> Files(const PaymentRequest& request) const override {
        // Recomputed from the request rather than from Prepare's state, so it gives the files even
        // before Prepare has run.
        const SystemSettings settings = SystemSettingsOf(request.system_record);
        if (settings.InterfaceFlag != 'Y') return {};
        std::vector<UnitFile> files = LedgerPostingFiles(request.folder);
        if (settings.CheckQueueFlag == 'Y') {
            const char bank = settings.BankLetter;
            files.push_back({LedgerFile(LedgerFolder(request.folder), CheckBatchFileName((bank >= 'A' && bank <= 'Z') ? bank : 'A')),
                             kCheckBatchRecordLength});
        }
        return files;
    }

    void Reserve() override {
        if (!active_) return;
        // One journal line is reserved for each line in the batch, dated with the payment date.
        ReserveLedgerLines(folder_, static_cast<int64_t>(LedgerEntries(batch_).size()), date_);
        if (queue_) ReserveCheckInBatch(ledger_folder_, bank_, setup_);
    }

    std::string What() const override {
        if (!active_) return "";
        return queue_ ? "the journal posting and the queued check (GENJRNL.DAT, BATCH" + std::string(1, bank_) + ".DAT)"
                      : "the journal posting (GENJRNL.DAT)";
    }

    void Write() override {
        if (!active_) return;
        // Both values start at 0, go to the journal posting, and are then handed on to the queued
        // check.
        double cash = 0;
        float check_line_no = 0;
        PostLedgerBatch(folder_, batch_, "A/P", date_, std::string(1, bank_), reference_, name_, "", cash,
                        check_line_no);
        if (queue_) AppendCheckToBatch(ledger_folder_, bank_, setup_, check_, cash, check_line_no);
    }

private:
    static std::string Fixed(const PaymentRequest& request, int k) { return request.fixed_accounts[static_cast<size_t>(k)]; }

    bool active_ = false;
    std::string folder_, ledger_folder_, batch_, date_, reference_, name_;
    char bank_ = 'A';
    bool queue_ = false;
    CheckBatchSetup setup_;
    CheckDetails check_;
};

}  // namespace

// Each call makes a fresh writer with active_ false.
std::unique_ptr<PaymentBooksWriter> MakeLedgerBooks() { return std::make_unique<LedgerBooks>(); }

}  // namespace corvane
