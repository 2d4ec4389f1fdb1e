#include "common/records/structure_record.h"

#include <gtest/gtest.h>

#include <random>

#include "common/commodity/commodity_activity.h"
#include "common/commodity/current_records.h"

namespace corvane {
namespace {

// Every record type: its fields add up to its length, and any bytes read and written back come
// out unchanged (so fields this system does not interpret survive a read-modify-write).
template <class R>
void CheckRecordType(const char* name) {
    R record;
    FieldWriter writer;
    VisitFields(record, writer);
    EXPECT_EQ(writer.bytes().size(), static_cast<size_t>(R::kLength)) << name;
    EXPECT_EQ(EncodeRecord(R{}), std::string(R::kLength, '\0')) << name;

    std::mt19937 random(R::kLength);
    for (int round = 0; round < 20; ++round) {
        std::string bytes(R::kLength, '\0');
        for (char& b : bytes) b = static_cast<char>(random());
        EXPECT_EQ(EncodeRecord(DecodeRecord<R>(bytes)), bytes) << name;
    }
}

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
    v.VendorId = "AB";
    v.VendorName = std::string(40, 'N');
    std::string bytes = EncodeRecord(v);
    EXPECT_EQ(bytes.substr(0, 8), "AB      ");
    EXPECT_EQ(bytes.substr(8, 32), std::string(32, 'N'));
    EXPECT_EQ(bytes.substr(40, 32), std::string(32, '\0'));  // never set: NULs
}

}  // namespace
}  // namespace corvane
