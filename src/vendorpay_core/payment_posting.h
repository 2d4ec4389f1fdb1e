#pragma once
// The Ok of the payment screen: stamps every ticket of the payment, lowers the vendor's
// balance owed, books the payment (journal and check batch, or the Quicken export), and gives
// back the purchase voucher to print.
//
// The payment is one unit of work. First everything is checked and worked out: the payment's
// own figures, every ticket read (TICKET.DAT and VENDOR.DAT are then held with other programs
// locked out until the stamps are written), the accounts, the check layout, the export file.
// A refusal or a run-time error up to that point leaves every file as it was. Then the tickets
// are written, then the vendor, then the books.
//
// Each entry's amount was decided from the ticket's due as its look-up showed it, so the entry is
// paid only while the ticket still holds the AmountPaid that look-up read: a ticket paid by
// another payment since (another workstation's, or a stopped one undone by the holds) refuses
// the payment with nothing written, naming every such ticket. The settings it is booked by
// (SYSTEM.DAT and the fixed accounts) are read as they stand under its holds, not as the screen
// read them at its start.
#include <optional>
#include <string>
#include <vector>

#include "common/commodity/ticket_files.h"
#include "common/commodity/vendor_files.h"
#include "vendorpay_core/payment_request.h"

namespace corvane {

class UnitOfWork;

// Why the Ok refused, and which field gets the focus afterwards.
struct PaymentRefusal {
    enum class Focus { Voucher, VendorId, Amount, Ticket };
    std::string prompt;
    std::string title;
    Focus focus = Focus::Ticket;
    // The entries whose tickets were paid (or changed) since their look-up, in entry order: the
    // screen takes them out of the payment.
    std::vector<std::string> changed_tickets{};
    // Those of them with something left to pay, in entry order: the screen puts the first back in
    // the ticket field to be looked up again. A ticket paid in full since is only taken out.
    std::vector<std::string> to_look_up{};
};

struct PaymentOutcome {
    std::optional<PaymentRefusal> refusal;  // set: nothing was written
    std::vector<std::string> voucher;       // the voucher's lines (when asked for)
    std::vector<TicketRecord> tickets;      // the tickets as stamped
    VendorRecord vendor;                    // the vendor as updated
    double paid_total = 0;
    // The settings the payment was booked by, as they stood under its holds (empty where it was
    // refused before them): SYSTEM.DAT record 1 and, where the interface is on, the fixed accounts.
    std::string system_record;
    LedgerAccountTable fixed_accounts;
};

// What is left to pay on a ticket, in cents: its NetToSupplier (its CommodityCost where it has none)
// less its AmountPaid. Nothing or less is a ticket paid in full.
double TicketDueCents(const TicketRecord& ticket);

// Applies the payment as one unit of work: every file it writes held and room made before the
// first write (a held file or a full disk raises its error with nothing written). Run-time
// errors reach the caller's trap. With the caller's unit, the unit keeps its account of what
// was written (UnitOfWork::Account) for a failure during the writes; the caller releases it.
PaymentOutcome ApplyPayment(const PaymentRequest& request);
PaymentOutcome ApplyPayment(const PaymentRequest& request, UnitOfWork& unit);

}  // namespace corvane
