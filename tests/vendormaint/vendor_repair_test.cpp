#include "vendormaint/vendor_repair.h"

#include "common/text/text_helpers.h"
#include "common/yard_fixture.h"
#include "index_files.h"

namespace corvane {
namespace {

using testing::FileBytes;
using testing::SlotOf;
using testing::WriteIndex;
using testing::WriteVendors;

// A vendor as other programs and older versions left it: commodities, rates, amounts, spare.
VendorRecord Stored(const std::string& raw_id, const std::string& raw_name) {
    VendorRecord r = MakeVendor("", "");
    r.VendorId = raw_id;
    r.VendorName = raw_name;
    r.VendorAddress = "  1 MAIN ST";
    r.VendorCityStateZip = std::string("AMES IA\0\0", 9);
    r.YtdAmount = 123456;
    r.Outstanding = -5;
    r.CommodityNumbers = std::string("\x01\x02\0\0\x03", 5);
    r.CheckoffRates = CheckoffRatesText({0.01f, 0.02f, 0, 0, 0.5f});
    r.VendorSpare = "SPARE123";
    return r;
}

class VendorRepair : public YardTest {
protected:
    std::string Record(int r) const { return Raw("VENDOR.DAT", VendorRecord::kLength, r); }
    std::string Index() const { return FileBytes(folder(), "VENDLIST.DAT"); }
    VendorRecord shared;  // the screen's vendor record, which the repair reads into
};

TEST_F(VendorRepair, IndexedRecordsAreCleanedAndBlankIdsNumberedInTheOrderOfTheirSlotIds) {
    std::vector<VendorRecord> records = {
        Stored("ACME    ", "ACME GRAIN"),                        // 1
        Stored("        ", "NO ID, SLOT SAYS B"),                // 2
        Stored("  AB12  ", std::string("ABC\0\0\0", 6)),          // 3
        Stored("GONE    ", "DELETED SLOT, OWN ID KEPT"),          // 4: its slot is free
        Stored(std::string(8, '\0'), "NUL ID, SLOT SAYS Z"),      // 5
        Stored("80000   ", "ALREADY NUMBERED"),                   // 6: not indexed, ID in use
        Stored("        ", "NO ID, SLOT SAYS A"),                // 7
    };
    WriteVendors(folder(), records);
    WriteIndex(folder(), {"ACME", "B", "AB12", "", "Z", "", "A"});
    const std::string untouched4 = Record(4);
    const std::string untouched6 = Record(6);

    RepairVendorFile(folder(), shared);
    EXPECT_EQ(OpenFileCount(), 0);

    // IDs by the order of the slot IDs A (7), B (2), Z (5), skipping 80000, which record 6 holds.
    struct Expect {
        int record;
        std::string id;
        std::string name;
    } expected[] = {
        {1, "ACME    ", "ACME GRAIN"},
        {2, "80002   ", "NO ID, SLOT SAYS B"},
        {3, "AB12    ", "ABC"},
        {5, "80003   ", "NUL ID, SLOT SAYS Z"},
        {7, "80001   ", "NO ID, SLOT SAYS A"},
    };
    for (const Expect& e : expected) {
        const std::string b = Record(e.record);
        EXPECT_EQ(RawText(b, 1, 8), e.id) << e.record;
        EXPECT_EQ(RawText(b, 9, 32), PadRight(e.name, 32)) << e.record;
        EXPECT_EQ(RawText(b, 41, 32), PadRight("1 MAIN ST", 32)) << e.record;
        EXPECT_EQ(RawText(b, 73, 32), PadRight("AMES IA", 32)) << e.record;
        EXPECT_EQ(RawLong(b, 105), 123456) << e.record;
        EXPECT_EQ(RawLong(b, 121), -5) << e.record;
        EXPECT_EQ(RawText(b, 125, 25), std::string(25, '\0')) << e.record;  // no commodities, rates 0
        EXPECT_EQ(RawText(b, 150, 8), "SPARE123") << e.record;
    }
    EXPECT_EQ(Record(4), untouched4);
    EXPECT_EQ(Record(6), untouched6);
    // The screen's record holds the last record the repair read: slot ID Z, record 5, as cleaned.
    EXPECT_EQ(EncodeRecord(shared), Record(5));

    // The rebuilt index names every record by its own ID.
    const std::string index = Index();
    const char* slots[] = {"ACME    :", "80002   :", "AB12    :", "GONE    :", "80003   :", "80000   :", "80001   :"};
    for (int s = 1; s <= 7; ++s) EXPECT_EQ(SlotOf(index, s), slots[s - 1]) << s;
    EXPECT_EQ(SlotOf(index, 8), "        :");

    // A second run numbers nothing; it now also cleans records 4 and 6, which the rebuild
    // indexed, and leaves the others as they were.
    std::vector<std::string> before;
    for (const Expect& e : expected) before.push_back(Record(e.record));
    RepairVendorFile(folder(), shared);
    for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(Record(expected[i].record), before[i]) << expected[i].record;
    EXPECT_EQ(RawText(Record(4), 1, 41), PadRight("GONE", 8) + PadRight("DELETED SLOT, OWN ID KEPT", 32) + "1");
    EXPECT_EQ(Index(), index);
}

TEST_F(VendorRepair, EveryIndexedSlotIsProcessedAndADeletedVendorStaysFree) {
    // Three records, all indexed; record 2 was deleted (blank ID, free slot) and stays free.
    WriteVendors(folder(), {Stored("C", "C"), Stored("", "OLD NAME"), Stored("A", "A")});
    WriteIndex(folder(), {"C", "", "A"});
    RepairVendorFile(folder(), shared);
    EXPECT_EQ(RawText(Record(1), 125, 5), std::string(5, '\0'));
    EXPECT_EQ(RawText(Record(3), 125, 5), std::string(5, '\0'));
    EXPECT_EQ(RawText(Record(2), 125, 5), std::string("\x01\x02\0\0\x03", 5));
    EXPECT_EQ(SlotOf(Index(), 2), "        :");

    WriteIndex(folder(), {"C", "B", "A"});
    RepairVendorFile(folder(), shared);
    EXPECT_EQ(RawText(Record(2), 1, 8), "80000   ");
    EXPECT_EQ(SlotOf(Index(), 2), "80000   :");
}

TEST_F(VendorRepair, AnEmptyVendorFileLeavesNothingToClean) {
    WriteVendors(folder(), {});
    WriteIndex(folder(), {"ACME"});
    shared.VendorSpare = "LOOKEDUP";
    RepairVendorFile(folder(), shared);
    EXPECT_EQ(shared.VendorSpare, "LOOKEDUP");  // nothing read: the record keeps what it held
    EXPECT_EQ(FileBytes(folder(), "VENDOR.DAT"), "");
    EXPECT_EQ(OpenFileCount(), 0);
}

}  // namespace
}  // namespace corvane
