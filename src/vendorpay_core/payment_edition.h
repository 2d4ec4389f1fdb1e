#pragma once
// What tells the two editions of the vendor payment program apart. The ledger edition posts a
// payment to the general ledger and queues its check in the ledger's check batch; the Quicken
// edition writes a check transaction to QCOMVPAY.IIF instead. Everything else (the screen,
// the entry rules, the ticket stamping, the vendor update, the voucher) is one code path.
#include <string>

namespace corvane {

enum class PaymentBooks { Ledger, Quicken };

// Which figure makes a ticket open for the pop-up list.
enum class OpenTicketRule {
    NetToSupplierDue,   // NetToSupplier - AmountPaid is not 0
    CommodityCostDue,   // CommodityCost - AmountPaid is not 0
};

struct PaymentEdition {
    const char* program;          // the program's name
    PaymentBooks books;
    int report_number;            // its block of WRPTDFLT.DAT
    const char* printer_form;     // its default printer selection
    int max_index_records;        // TICKLIST.DAT records the open-ticket list covers at most
    OpenTicketRule open_rule;
    bool popup_switch;            // the "Use Ticket Pop up" option (ledger edition)
    bool grid_resize;             // grids take font size 16 when the form is fitted
    bool sets_help_file;          // start-up sets the help file
    bool keeps_commodity_list;    // the commodity key list is loaded at start-up too (both read it at each Ok)
    const char* commodity_accounts_file;  // COMMACCT.DAT or QCOMMACT.DAT
};

inline constexpr PaymentEdition kLedgerPayments{
    "vendorpay", PaymentBooks::Ledger, 191, "frmPt277", 1000, OpenTicketRule::NetToSupplierDue,
    true, true, true, true, "COMMACCT.DAT"};

inline constexpr PaymentEdition kQuickenPayments{
    "vendorpaybridge", PaymentBooks::Quicken, 217, "frmPt278", 100, OpenTicketRule::CommodityCostDue,
    false, false, false, false, "QCOMMACT.DAT"};

}  // namespace corvane
