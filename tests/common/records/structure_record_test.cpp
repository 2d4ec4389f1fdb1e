/*
 * Runs the shared CheckRecordType check over each commodity record type, then encodes a
 * VendorRecord to show that EncodeRecord pads short text fields with blanks, cuts long ones, and
 * leaves unset fields as NUL bytes.
 */
#include "common/records/structure_record.h"

#include <gtest/gtest.h>

#include "common/commodity/commodity_activity.h"
#include "common/commodity/current_records.h"
#include "support/record_checks.h"

namespace corvane {
namespace {

TEST(StructureRecords, FieldsFillTheRecordAndRoundTripAnyBytes) {
    CheckRecordType<CommodityRecord>("CommodityRecord");
    CheckRecordType<ContractRecord>("ContractRecord");
    CheckRecordType<VendorRecord>("VendorRecord");
    CheckRecordType<ShipperRecord>("ShipperRecord");
    CheckRecordType<TicketRecord>("TicketRecord");
    CheckRecordType<NextTicketRecord>("NextTicketRecord");
    CheckRecordType<DayPointerRecord>("DayPointerRecord");
    CheckRecordType<DayActivityRecord>("DayActivityRecord");
    CheckRecordType<MonthPointerRecord>("MonthPointerRecord");
    CheckRecordType<MonthTotalRecord>("MonthTotalRecord");
}

TEST(StructureRecords, TextFieldsArePaddedWithBlanksOrCut) {
    VendorRecord v;
    // Two characters into an eight-byte field leave six blanks.
    v.VendorId = "AB";
    // Forty characters into a 32-byte field lose the last eight.
    v.VendorName = std::string(40, 'N');
    std::string bytes = EncodeRecord(v);
    // VendorId takes bytes 0 to 7 and VendorName bytes 8 to 39.
    EXPECT_EQ(bytes.substr(0, 8), "AB      ");
    EXPECT_EQ(bytes.substr(8, 32), std::string(32, 'N'));
    EXPECT_EQ(bytes.substr(40, 32), std::string(32, '\0'));  // never set: NULs
}

}  // namespace
}  // namespace corvane
