#pragma once
// Where a payment is booked besides the tickets and the vendor: the general ledger's journal
// and check batch (ledger edition) or the Quicken check export (Quicken edition). Both work in
// stages, so that the payment can refuse, and meet a held file or a full disk, before its first
// write.
#include <memory>
#include <optional>
#include <vector>

#include "common/records/unit_of_work.h"
#include "vendorpay_core/payment_posting.h"

namespace corvane {

class PaymentBooksWriter {
public:
    virtual ~PaymentBooksWriter() = default;
    // Reads what the booking needs (accounts, layouts, the export file) and works it out. A
    // refusal when the payment cannot be booked; nothing is written here.
    virtual std::optional<PaymentRefusal> Prepare(const PaymentRequest& request,
                                                  const std::vector<TicketRecord>& tickets,
                                                  const VendorRecord& vendor, double paid_total) = 0;
    // The files the booking will write, for the payment's unit of work to hold before it reads
    // the tickets; the request is that of the coming Prepare.
    virtual std::vector<UnitFile> Files(const PaymentRequest& request) const = 0;
    // Reserves room for what Prepare worked out (no room is error 61), while the files are held.
    virtual void Reserve() = 0;
    // What Write writes, as a failed payment names it (empty when it writes nothing).
    virtual std::string What() const = 0;
    // Writes what Prepare worked out. Runs after the tickets and the vendor are written.
    virtual void Write() = 0;
};

std::unique_ptr<PaymentBooksWriter> MakeLedgerBooks();
std::unique_ptr<PaymentBooksWriter> MakeQuickenBooks();

// The commodity number of a ticket's commodity in a commodity key list (0 when it is not there) and the record of its payment account in COMMACCT.DAT or QCOMMACT.DAT.
int TicketCommodityNumber(const std::string& commodity_key_list, const TicketRecord& ticket);
inline int PaymentAccountRecord(int commodity) { return 3 * commodity + 2; }

// Cents of an amount in currency units, a half to the even cent.
int32_t EntryCents(double amount);

}  // namespace corvane
