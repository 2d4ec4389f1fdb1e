// vendorpay: the ledger edition of the vendor payments.
#include "vendorpay_core/vendor_payment.h"

namespace corvane {
namespace {
class LedgerVendorPayment : public VendorPayment {
public:
    explicit LedgerVendorPayment(Application& app) : VendorPayment(app, kLedgerPayments) {}
};
}  // namespace
}  // namespace corvane

CORVANE_PROGRAM("vendorpay", corvane::LedgerVendorPayment)
