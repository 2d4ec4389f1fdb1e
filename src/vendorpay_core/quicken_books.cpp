// The Quicken edition's booking: one check transaction appended to QCOMVPAY.IIF, its TRNS line
// for the whole check on the bank account and one SPL line per commodity account.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <utility>

#include "common/iif/iif_writer.h"
#include "common/ledger/ledger_accounts.h"
#include "common/text/text_helpers.h"
#include "platform/files/held_folders.h"
#include "platform/files/record_file.h"
#include "platform/files/text_file.h"
#include "platform/runtime/date_text.h"
#include "vendorpay_core/payment_books.h"

namespace corvane {
namespace {

constexpr int kBankAccount = 1;

// A field of a record as exported: NULs as blanks, blanks removed at both ends.
std::string Exported(std::string text) { return TrimBoth(NulsToSpaces(text)); }

// Whether the export can be appended to: an existing file opened for appending, or a folder
// in which it can be created.
bool CanAppend(const std::string& path, const std::string& folder) {
    const std::string resolved = ResolvePath(path);
    if (PathExists(resolved)) {
        const int fd = OpenPath(resolved, O_WRONLY | O_APPEND | O_CLOEXEC);
        if (fd < 0) return false;
        ::close(fd);
        return true;
    }
    return AccessPath(folder, W_OK | X_OK) == 0;
}

class QuickenBooks : public PaymentBooksWriter {
public:
    std::optional<PaymentRefusal> Prepare(const PaymentRequest& request, const std::vector<TicketRecord>& tickets,
                                          const VendorRecord& vendor, double) override {
        if (SystemSettingsOf(request.system_record).InterfaceFlag != 'Y' || !request.send_to_quicken) return std::nullopt;
        // One split per commodity account, in the order of each account's first entry.
        std::vector<std::pair<std::string, int64_t>> splits;
        int64_t total = 0;
        for (size_t i = 0; i < tickets.size(); ++i) {
            const std::string account = Exported(ReadQuickenAccount(
                request.folder, request.edition->commodity_accounts_file, PaymentAccountRecord(TicketCommodityNumber(request.commodity_key_list, tickets[i]))));
            const int64_t cents = EntryCents(request.entries[i].amount);
            total += cents;
            auto it = std::find_if(splits.begin(), splits.end(), [&](const auto& s) { return s.first == account; });
            if (it == splits.end()) {
                splits.emplace_back(account, cents);
            } else {
                it->second += cents;
            }
        }
        path_ = DataFile(request.folder, "QCOMVPAY.IIF");
        if (!CanAppend(path_, request.folder)) {
            return PaymentRefusal{"Err....QCOMVPAY.IIF cannot be written in the data folder. Nothing was posted !!",
                                  "QUICKEN EXPORT", PaymentRefusal::Focus::Voucher};
        }
        if (total <= 0) return std::nullopt;
        const std::string date = FormatDateText(request.date_text, "mm-dd-yy");
        iif::Transaction transaction;
        const std::string bank = request.fixed_accounts[kBankAccount];
        transaction.trns = {"TRNS", "CHECK", date, Exported(bank), Exported(vendor.VendorName), iif::Amount(-total),
                            request.check_text, "", "N", "Y", Exported(vendor.VendorAddress),
                            Exported(vendor.VendorCityStateZip)};
        for (const auto& [account, cents] : splits) {
            transaction.splits.push_back({"SPL", "CHECK", date, account, "", iif::Amount(cents), "", "", "N"});
        }
        lines_ = iif::TransactionLines(transaction);
        return std::nullopt;
    }

    // The export is held with the tickets and the vendor, every other program locked out (a
    // workstation that has it open refuses the payment with nothing written); the hold creates
    // it when missing.
    std::vector<UnitFile> Files(const PaymentRequest& request) const override {
        if (SystemSettingsOf(request.system_record).InterfaceFlag != 'Y' || !request.send_to_quicken) return {};
        const std::string path = DataFile(request.folder, "QCOMVPAY.IIF");
        // A file that cannot be written at all is refused by Prepare with its own message.
        if (!CanAppend(path, request.folder)) return {};
        return {{path, 1, Share::LockReadWrite}};
    }

    // Room at its end, also when the hold has just created it.
    void Reserve() override {
        if (lines_.empty()) return;
        const int64_t length = std::max<int64_t>(TextFileLength(path_), 0);
        UnitOfWork::Reserve(path_, length + static_cast<int64_t>(iif::CheckExportHeader().size() + lines_.size()));
    }

    std::string What() const override { return lines_.empty() ? "" : "the Quicken export (QCOMVPAY.IIF)"; }

    void Write() override {
        if (!lines_.empty()) iif::AppendWithHeader(path_, iif::CheckExportHeader(), lines_);
    }

private:
    std::string path_;
    std::string lines_;
};

}  // namespace

std::unique_ptr<PaymentBooksWriter> MakeQuickenBooks() { return std::make_unique<QuickenBooks>(); }

}  // namespace corvane
