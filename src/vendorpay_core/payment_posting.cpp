#include "vendorpay_core/payment_posting.h"

#include <cmath>

#include "common/commodity/commodity_files.h"
#include "common/ledger/ledger_accounts.h"
#include "common/records/record_io.h"
#include "common/records/unit_of_work.h"
#include "common/records/structure_record.h"
#include "common/settings/system_settings.h"
#include "common/text/day_numbers.h"
#include "common/text/text_helpers.h"
#include "platform/files/record_file.h"
#include "platform/runtime/conversions.h"
#include "platform/runtime/date_text.h"
#include "vendorpay_core/booking_settings.h"
#include "vendorpay_core/payment_books.h"
#include "vendorpay_core/voucher.h"

namespace corvane {
namespace {

using Focus = PaymentRefusal::Focus;

// The payment's figures are spelled out on the check; the words stop below a billion.
constexpr double kLargestPayment = 999999999.99;

std::optional<PaymentRefusal> CheckFigures(const PaymentRequest& request) {
    if (request.entries.empty()) {
        return PaymentRefusal{"Err....No tickets have been entered for this payment !!", "NO TICKETS ENTERED",
                              request.vendor_slot > 0 ? Focus::Ticket : Focus::Voucher};
    }
    if (request.vendor_slot <= 0) {
        return PaymentRefusal{"Err....Invalid Vendor Id....Try again !!", "INVALID VENDOR ID", Focus::VendorId};
    }
    int64_t entered = 0;
    for (const PaymentEntry& entry : request.entries) {
        if (entry.record <= 0) {
            return PaymentRefusal{"Err....Invalid Ticket Id....Try again !!", "INVALID TICKET ID", Focus::Ticket};
        }
        if (EntryCents(entry.amount) <= 0) {
            return PaymentRefusal{"Err....The amount paid on ticket " + TrimBoth(entry.ticket) +
                                      " must be above 0.00....Try again !!",
                                  "INVALID TICKET AMOUNT", Focus::Ticket};
        }
        entered += EntryCents(entry.amount);
    }
    if (std::fabs(request.payment_amount) > kLargestPayment) {
        return PaymentRefusal{"Err....A payment must be below 1,000,000,000.00....Try again !!", "PAYMENT TOO LARGE",
                              Focus::Amount};
    }
    if (entered != EntryCents(request.payment_amount)) {
        return PaymentRefusal{"Err....The tickets do not add up to the amount of payment....Try again !!",
                              "PAYMENT NOT DISTRIBUTED", Focus::Ticket};
    }
    return std::nullopt;
}

// Tickets named in a refusal at most; the rest are counted.
constexpr size_t kTicketsNamed = 5;

// "Ticket 1001 has been paid since it was entered", "Tickets 1001, 1003 have been ...".
std::string SinceEntered(const std::vector<std::string>& tickets, const std::string& how) {
    std::string names;
    for (size_t i = 0; i < tickets.size() && i < kTicketsNamed; ++i) names += (i ? ", " : "") + TrimBoth(tickets[i]);
    if (tickets.size() > kTicketsNamed) names += " and " + std::to_string(tickets.size() - kTicketsNamed) + " more";
    const bool one = tickets.size() == 1;
    return std::string(one ? "Ticket " : "Tickets ") + names + (one ? " has" : " have") + " been " + how + " since " +
           (one ? "it was" : "they were") + " entered";
}

// The refusal of the entries whose tickets no longer hold the AmountPaid their look-ups read
// (`changed`, in entry order): those with nothing left to pay (`paid_in_full`) are named as paid
// in full and taken out of the payment; the others (`to_look_up`) are to be looked up again,
// named "paid" where each of them holds more paid now, "changed" otherwise.
PaymentRefusal ChangedSinceEntered(const std::vector<std::string>& changed, const std::vector<std::string>& paid_in_full,
                                   const std::vector<std::string>& to_look_up, bool paid_more) {
    std::string prompt = "Err....";
    if (!paid_in_full.empty()) {
        prompt += SinceEntered(paid_in_full, "paid in full") + " and " + (paid_in_full.size() == 1 ? "is" : "are") +
                  " taken out of this payment";
    }
    if (!to_look_up.empty()) {
        if (!paid_in_full.empty()) prompt += "....";
        prompt += SinceEntered(to_look_up, paid_more ? "paid" : "changed") + "....Look " +
                  (to_look_up.size() == 1 ? "it" : "them") + " up again";
    }
    return PaymentRefusal{prompt + " !!", paid_more ? "TICKET PAID SINCE ENTERED" : "TICKET CHANGED SINCE ENTERED",
                          Focus::Ticket, changed, to_look_up};
}

// Holds `files` (the tickets and the vendor) with the books' files, all or none, and under the holds
// reads the settings the payment is booked by as they stand into `settled`: SYSTEM.DAT (the
// interface, the bank, whether checks are queued, the voucher's code) and, where the interface is
// on, the fixed accounts (LEDGACCT.DAT, or QLEDGACT.DAT for the Quicken edition). The screen read
// them at its start: settings changed since would have the payment booked by figures that no
// program started now goes by. The books' files are held as the screen's settings name them;
// where the settings as they stand name others, the holds are let go and taken again with those
// too. No unit of these programs writes the settings.
void HoldWithSettingsNow(UnitOfWork& unit, const PaymentBooksWriter& books, std::vector<UnitFile> files,
                         PaymentRequest& settled) {
    for (UnitFile& f : books.Files(settled)) files.push_back(std::move(f));
    for (;;) {
        unit.HoldAll(files, kUnitHoldWait);
        settled.system_record = ReadPaymentSystemRecord(settled.folder);
        settled.fixed_accounts = ReadFixedAccounts(settled.folder, *settled.edition, settled.system_record);
        bool more = false;
        for (UnitFile& f : books.Files(settled)) {
            if (unit.Holds(f.path)) continue;
            files.push_back(std::move(f));
            more = true;
        }
        if (!more) return;
        unit.Release();
    }
}

}  // namespace

int32_t EntryCents(double amount) { return CLng(amount * 100); }

double TicketDueCents(const TicketRecord& ticket) {
    return ticket.NetToSupplier > 0 ? (ticket.NetToSupplier - static_cast<double>(ticket.AmountPaid))
                                    : (ticket.CommodityCost - static_cast<double>(ticket.AmountPaid));
}

int TicketCommodityNumber(const std::string& commodity_key_list, const TicketRecord& ticket) {
    return FindListSlot(commodity_key_list, ticket.CommodityId);
}

PaymentOutcome ApplyPayment(const PaymentRequest& request) {
    UnitOfWork unit;
    return ApplyPayment(request, unit);
}

PaymentOutcome ApplyPayment(const PaymentRequest& request, UnitOfWork& unit) {
    PaymentOutcome outcome;
    if ((outcome.refusal = CheckFigures(request))) return outcome;

    std::unique_ptr<PaymentBooksWriter> books =
        request.edition->books == PaymentBooks::Ledger ? MakeLedgerBooks() : MakeQuickenBooks();
    // One unit of work: tickets, vendor and the books' files held, with other programs locked
    // out, from the tickets' read to the last write of the books, and room made for what the
    // books append, so that a held file or a full disk stops the payment with nothing written.
    const std::string ticket_path = DataFile(request.folder, "TICKET.DAT");
    const std::string vendor_path = DataFile(request.folder, "VENDOR.DAT");
    PaymentRequest settled = request;
    HoldWithSettingsNow(unit, *books, {{ticket_path, TicketRecord::kLength}, {vendor_path, VendorRecord::kLength}},
                        settled);
    outcome.system_record = settled.system_record;
    outcome.fixed_accounts = settled.fixed_accounts;
    unit.Describe("the payment of voucher " + TrimBoth(NulsToSpaces(std::string(request.voucher_text))));
    RecordFile& ticket_file = unit.File(ticket_path);
    RecordFile& vendor_file = unit.File(vendor_path);
    VendorRecord vendor = DecodeRecord<VendorRecord>(vendor_file.Get(request.vendor_slot));
    // Read again under the holds, which undo the work of a program stopped in the middle of its
    // save: the vendor and the tickets the screen looked up may have been that work's.
    if (TrimBoth(NulsToSpaces(std::string(vendor.VendorId))) != TrimBoth(request.vendor_key)) {
        outcome.refusal = PaymentRefusal{"Err....Invalid Vendor Id....Try again !!", "INVALID VENDOR ID", Focus::VendorId};
        return outcome;
    }
    const std::string date_paid = FormatDateText(request.date_text, "mm-dd-yy");
    std::string check_no = TrimBoth(request.check_text);
    std::string voucher_no = request.voucher_text;
    voucher_no = TrimBoth(NulsToSpaces(voucher_no));

    double paid_total = 0;
    std::vector<std::string> changed, paid_in_full, to_look_up;
    bool paid_more = true;
    for (const PaymentEntry& entry : request.entries) {
        TicketRecord ticket = DecodeRecord<TicketRecord>(ticket_file.Get(entry.record));
        if (ticket.TicketNo != PadRight(entry.ticket, 8)) {
            outcome.refusal = PaymentRefusal{"Err....Ticket " + TrimBoth(entry.ticket) + " is not on file....Try again !!",
                                             "INVALID TICKET ID", Focus::Ticket};
            return outcome;
        }
        if (ticket.VendorId != vendor.VendorId) {
            outcome.refusal = PaymentRefusal{"Err....Ticket " + TrimBoth(entry.ticket) +
                                                 " is not tied to that Vendor....Try again !!",
                                             "TICKET NOT TIED TO THAT VENDOR", Focus::Ticket};
            return outcome;
        }
        // The amount was decided from the due the look-up showed: another payment since (or the
        // holds' undoing of a stopped one) leaves it to be looked up again.
        if (ticket.AmountPaid != entry.paid_when_looked_up) {
            changed.push_back(entry.ticket);
            (TicketDueCents(ticket) <= 0 ? paid_in_full : to_look_up).push_back(entry.ticket);
            paid_more = paid_more && ticket.AmountPaid > entry.paid_when_looked_up;
            continue;
        }
        ticket.AmountPaid = CLng(static_cast<double>(ticket.AmountPaid) + EntryCents(entry.amount));
        ticket.CheckNo = PadRight(check_no, 6);
        ticket.DatePaid = JulianDay(date_paid);
        ticket.VoucherNo = PadRight(voucher_no, 13);
        paid_total += entry.amount;
        outcome.tickets.push_back(ticket);
    }
    if (!changed.empty()) {
        outcome.tickets.clear();
        outcome.refusal = ChangedSinceEntered(changed, paid_in_full, to_look_up, paid_more);
        return outcome;
    }
    outcome.paid_total = paid_total;
    const int32_t paid_cents = EntryCents(paid_total);
    VendorRecord updated = vendor;
    updated.YtdPaid = CLng(static_cast<double>(vendor.YtdPaid) + paid_cents);
    updated.PtdPaid = CLng(static_cast<double>(vendor.PtdPaid) + paid_cents);
    updated.Outstanding = CLng(static_cast<double>(vendor.Outstanding) - paid_cents);

    if ((outcome.refusal = books->Prepare(settled, outcome.tickets, vendor, paid_total))) {
        outcome.tickets.clear();
        return outcome;
    }
    books->Reserve();
    if (request.print_voucher) outcome.voucher = VoucherLines(settled, outcome.tickets, vendor);

    // Every check has passed: the writes, tickets first, then the vendor, then the books.
    unit.Writing("the tickets (TICKET.DAT)");
    for (size_t i = 0; i < request.entries.size(); ++i) {
        ticket_file.Put(request.entries[i].record, EncodeRecord(outcome.tickets[i]));
    }
    unit.Written();
    unit.Writing("the vendor (VENDOR.DAT)");
    vendor_file.Put(request.vendor_slot, EncodeRecord(updated));
    unit.Written();
    outcome.vendor = updated;
    unit.Writing(books->What());
    books->Write();
    unit.Written();
    // Every write reaches the files here, all of them or none.
    unit.Commit();
    return outcome;
}

}  // namespace corvane
