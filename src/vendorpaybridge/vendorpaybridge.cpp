// vendorpaybridge: the Quicken edition of the vendor payments.
#include "vendorpay_core/vendor_payment.h"

namespace corvane {
namespace {
class QuickenVendorPayment : public VendorPayment {
public:
    explicit QuickenVendorPayment(Application& app) : VendorPayment(app, kQuickenPayments) {}
};
}  // namespace
}  // namespace corvane

CORVANE_PROGRAM("vendorpaybridge", corvane::QuickenVendorPayment)
