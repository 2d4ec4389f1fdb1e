/*
 * Checks the vendor and shipper lookups and their records. VENDLIST.DAT and SHIPLIST.DAT are
 * indexes of 9-byte slots, each an 8-character id and ':', grouped in blocks of 100 slots (900
 * bytes). FindVendorRecord and FindShipperRecord return the 1-based slot of the first match, or 0
 * when there is none. The 157-byte VENDOR.DAT and 132-byte SHIPPER.DAT records are checked field
 * by field and read back.
 */
#include "common/commodity/vendor_files.h"

#include <filesystem>

#include "common/yard_fixture.h"
#include "platform/runtime/runtime_error.h"

namespace corvane {
namespace {

using VendorFiles = YardTest;

TEST_F(VendorFiles, FindSearchesBlockByBlock) {
    yard.PutVendorAt(5, MakeVendor("ACME", "ACME GRAIN"));
    yard.PutVendorAt(107, MakeVendor("ZED", "ZED FARMS"));  // slot 7 of block 2
    yard.PutShipperAt(3, MakeShipper("TRUCK1", "ONE"));
    yard.PutShipperAt(9, MakeShipper("TRUCK1", "TWICE"));
    // A vendor at slot 107 makes VENDLIST.DAT two full blocks of 900 bytes.
    ASSERT_EQ(std::filesystem::file_size(folder() + "VENDLIST.DAT"), 1800u);

    struct Case {
        const char* key;
        int record;
    } cases[] = {
        {"ZED", 107},
        {"ZED     XY", 107},  // cut to 8
        {"ACME", 5},
        {"acme", 0},  // case counts
        {"ACM", 0},   // padded with blanks
        {"", 1},      // a blank key finds the first free slot
    };
    for (const Case& c : cases) EXPECT_EQ(FindVendorRecord(folder(), c.key), c.record) << c.key;
    // TRUCK1 sits at slots 3 and 9; the first match wins.
    EXPECT_EQ(FindShipperRecord(folder(), "TRUCK1"), 3);
    EXPECT_EQ(FindShipperRecord(folder(), "ZED"), 0);
}

TEST_F(VendorFiles, AnIndexOfPartBlocksIsPaddedWithFreeSlotsFirst) {
    // 150 slots written one at a time give 1350 bytes, a block and a half.
    for (int s = 1; s <= 150; ++s) {
        yard.WriteRecordBytes("VENDLIST.DAT", 9, s, "V" + std::to_string(1000 + s) + "   :");
    }
    ASSERT_EQ(std::filesystem::file_size(folder() + "VENDLIST.DAT"), 1350u);
    EXPECT_EQ(FindVendorRecord(folder(), "V1150"), 150);
    // The find pads the file with blank slots to the end of block 2 (1800 bytes), so slot 151
    // becomes the first free one.
    EXPECT_EQ(std::filesystem::file_size(folder() + "VENDLIST.DAT"), 1800u);
    for (int s : {151, 175, 200}) EXPECT_EQ(Raw("VENDLIST.DAT", 9, s), "        :") << s;
    EXPECT_EQ(FindVendorRecord(folder(), ""), 151);
}

TEST_F(VendorFiles, AnEmptyIndexFindsNothingAndAMissingOneIsNotFound) {
    // The empty write creates SHIPLIST.DAT and the resize leaves it with no slots, so even a blank
    // key finds 0 and the file stays empty.
    yard.WriteRecordBytes("SHIPLIST.DAT", 9, 1, "");
    std::filesystem::resize_file(folder() + "SHIPLIST.DAT", 0);
    EXPECT_EQ(FindShipperRecord(folder(), ""), 0);
    EXPECT_EQ(std::filesystem::file_size(folder() + "SHIPLIST.DAT"), 0u);
    try {
        // No VENDLIST.DAT was ever written in this yard.
        FindVendorRecord(folder(), "ACME");
        FAIL() << "a missing VENDLIST.DAT was searched";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number(), err::FileNotFound);  // no trap of its own: the caller's trap decides
    }
}

TEST_F(VendorFiles, VendorRecordLayout) {
    cur.VendorRecNo = 2;
    cur.CurVendor = MakeVendor("ACME", "ACME GRAIN CO");
    cur.CurVendor.VendorAddress = "100 MAIN";
    cur.CurVendor.VendorCityStateZip = "DODGE CITY KS";
    cur.CurVendor.YtdAmount = 1;
    cur.CurVendor.YtdPaid = -2;
    cur.CurVendor.PtdAmount = 300000;
    cur.CurVendor.PtdPaid = 4;
    cur.CurVendor.Outstanding = 500;
    // CommodityNumbers is 5 raw bytes stored as they are. The checkoff rates are stored as 4-byte
    // singles from position 130.
    cur.CurVendor.CommodityNumbers = std::string("\x01\x03\0\0\0", 5);
    cur.CurVendor.CheckoffRates = CheckoffRatesText({0.01f, 0.005f, 0, 0, 0});
    cur.CurVendor.VendorSpare = "SPARE123";
    PutVendor(folder(), cur);

    std::string b = Raw("VENDOR.DAT", 157, 2);
    // Writing record 2 into a new file grows VENDOR.DAT to two 157-byte records.
    ASSERT_EQ(std::filesystem::file_size(folder() + "VENDOR.DAT"), 314u);
    EXPECT_EQ(RawText(b, 1, 8), "ACME    ");
    EXPECT_EQ(RawText(b, 9, 32), "ACME GRAIN CO" + std::string(19, ' '));
    EXPECT_EQ(RawText(b, 41, 8), "100 MAIN");
    EXPECT_EQ(RawText(b, 73, 13), "DODGE CITY KS");
    EXPECT_EQ(RawLong(b, 105), 1);
    EXPECT_EQ(RawLong(b, 109), -2);
    EXPECT_EQ(RawLong(b, 113), 300000);
    EXPECT_EQ(RawLong(b, 117), 4);
    EXPECT_EQ(RawLong(b, 121), 500);
    EXPECT_EQ(RawText(b, 125, 5), std::string("\x01\x03\0\0\0", 5));
    EXPECT_EQ(RawSingle(b, 130), 0.01f);
    EXPECT_EQ(RawSingle(b, 134), 0.005f);
    EXPECT_EQ(RawText(b, 150, 8), "SPARE123");

    cur.CurVendor = {};
    GetVendor(folder(), cur);
    // Reading back and encoding gives the same 157 bytes.
    EXPECT_EQ(EncodeRecord(cur.CurVendor), b);
}

TEST_F(VendorFiles, ShipperRecordLayout) {
    cur.ShipperRecNo = 1;
    cur.CurShipper = MakeShipper("HAUL", "HAULERS INC");
    cur.CurShipper.ShipperYtdFreight = 11;
    cur.CurShipper.ShipperYtdPaid = 22;
    cur.CurShipper.ShipperPtdFreight = 33;
    cur.CurShipper.ShipperPtdPaid = 44;
    cur.CurShipper.ShipperOutstanding = 55;
    cur.CurShipper.ShipperSpare = "12345678";
    PutShipper(folder(), cur);

    std::string b = Raw("SHIPPER.DAT", 132, 1);
    ASSERT_EQ(std::filesystem::file_size(folder() + "SHIPPER.DAT"), 132u);
    EXPECT_EQ(RawText(b, 1, 8), "HAUL    ");
    EXPECT_EQ(RawText(b, 9, 11), "HAULERS INC");
    // The five 4-byte totals run from position 105, valued 11, 22, 33, 44, 55.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(RawLong(b, 105 + 4 * i), 11 * (i + 1));
    EXPECT_EQ(RawText(b, 125, 8), "12345678");

    cur.CurShipper = {};
    GetShipper(folder(), cur);
    // The name comes back padded, so only its first 11 characters are compared.
    EXPECT_EQ(cur.CurShipper.ShipperName.substr(0, 11), "HAULERS INC");
    cur.ShipperRecNo = 0;
    EXPECT_THROW(GetShipper(folder(), cur), RuntimeError);  // no trap of its own
}

}  // namespace
}  // namespace corvane
