/*
 * Checks the commodity file routines against a yard built in a temporary folder. LoadCommodityList
 * turns COMMODS.DAT into a key list with one 5-character entry per record (a 4-character id and
 * ':') plus one blank entry after the last record. FindListSlot maps a key to its 1-based entry in
 * that list. GetCommodity and PutCommodity move one 176-byte record through cur.CurCommodity, and
 * Put writes only the fields it owns while carrying the other bytes over from the record as read.
 * Dockage tables, the price lock flag and failures ending the program through the error trap are
 * checked too.
 */
#include "common/commodity/commodity_files.h"

#include <filesystem>

#include "common/yard_fixture.h"
#include "platform/runtime/end_program.h"
#include "platform/runtime/msgbox.h"

namespace corvane {
namespace {

using CommodityFiles = YardTest;

TEST_F(CommodityFiles, KeyListHasEveryIdAndOneBlankEntry) {
    yard.AddCommodity(MakeCommodity("CORN", "YELLOW CORN"));
    yard.AddCommodity(MakeCommodity("", "FREE"));
    yard.AddCommodity(MakeCommodity("MILO", "MILO"));
    LoadCommodityList(folder(), cur);
    // Three records give four entries: each id padded to 4 characters plus ':', the empty-id
    // record as four blanks in its own place, and the one blank entry appended after the last
    // record.
    EXPECT_EQ(cur.CommodityKeyList, "CORN:    :MILO:    :");

    // FindListSlot pads or cuts the key to 4 characters and compares with case counting. It
    // returns the first matching entry, so a blank key stops at entry 2 before the appended blank
    // at entry 4.
    struct Case {
        const char* key;
        int slot;
    } cases[] = {
        {"", 2},         // a blank key finds the free record
        {"    ", 2},
        {"MILO", 3},
        {"MILOXX", 3},   // cut to 4
        {"BEAN", 0},
        {"corn", 0},     // case counts
        {"CO", 0},       // padded with blanks: "CO  " is not "CORN"
    };
    for (const Case& c : cases) EXPECT_EQ(FindListSlot(cur.CommodityKeyList, c.key), c.slot) << c.key;
    // An empty list has no entries, so even a blank key gives 0.
    EXPECT_EQ(FindListSlot("", ""), 0);
    // "AB" is padded to "AB  " and matches the only entry.
    EXPECT_EQ(FindListSlot("AB  :", "AB"), 1);
}

// Writing record 2 first leaves record 1 as NUL bytes, so its entry holds four NULs. A blank key
// is four spaces and does not match it, so the search goes on to entry 3, the appended blank.
TEST_F(CommodityFiles, NeverWrittenRecordIsNotFoundByABlankKey) {
    yard.PutCommodityAt(2, MakeCommodity("HAY", "HAY"));  // record 1 stays NULs
    LoadCommodityList(folder(), cur);
    EXPECT_EQ(cur.CommodityKeyList, std::string(4, '\0') + ":HAY :    :");
    EXPECT_EQ(FindListSlot(cur.CommodityKeyList, ""), 3);
}

// COMMODS.DAT is cut to three full 176-byte records plus a tail. A tail of 100 bytes is at least
// half of 176 (88) and counts as a fourth record, so the list has 5 entries. A tail of 80 does not
// count, giving 4 entries, each of 5 characters.
TEST_F(CommodityFiles, KeyListCountsAPartRecordOfAtLeastHalf) {
    for (int extra : {100, 80}) {
        // Each pass has a folder of its own, so the file shortened in one pass is not met in the
        // next.
        TempFolder other;
        YardBuilder y(other.path());
        for (const char* id : {"AAAA", "BBBB", "CCCC"}) y.AddCommodity(MakeCommodity(id, id));
        std::filesystem::resize_file(other.path() + "COMMODS.DAT", 176 * 3 + extra);
        LoadCommodityList(other.path(), cur);
        EXPECT_EQ(cur.CommodityKeyList.size(), (extra == 100 ? 5u : 4u) * 5) << extra;
    }
}

// Record 2 is first filled with the pattern i*7+3, so any byte PutCommodity leaves alone still
// shows that pattern afterward. Raw* positions are 1-based, so position 21 is stored.substr(20).
TEST_F(CommodityFiles, PutWritesEveryFieldAtItsPlaceAndKeepsCarriedBytes) {
    std::string stored(176, '\0');
    for (size_t i = 0; i < stored.size(); ++i) stored[i] = static_cast<char>(i * 7 + 3);
    yard.WriteRecordBytes("COMMODS.DAT", 176, 2, stored);

    cur.CommodityNo = 2;
    // GetCommodity must run before the fields are set, so that PutCommodity has the carried bytes
    // of the record as read.
    GetCommodity(folder(), cur);
    cur.CurCommodity.CommodityId = "SBM";
    cur.CurCommodity.CommodityName = "SOYBEAN MEAL";
    cur.CurCommodity.UnitWeight = 20000000;
    cur.CurCommodity.UnitCost = 1234567;
    cur.CurCommodity.MarkupPercent = -50000;
    cur.CurCommodity.PriceAdder = 2500;
    cur.CurCommodity.UnitPrice = 1300000;
    cur.CurCommodity.BaseQuantity = 1.5;
    cur.CurCommodity.BaseCost = 2.25;
    cur.CurCommodity.InventoryValue = -3.125;
    cur.CurCommodity.InventoryQuantity = 4e9;
    cur.CurCommodity.FixedPriceFlag = "Y";
    cur.CurCommodity.PurchasedQuantity = {10, 11};
    cur.CurCommodity.PurchasedCost = {12, 13};
    cur.CurCommodity.QuantityOut = {14, 15};
    cur.CurCommodity.CostOut = {16, 17};
    PutCommodity(folder(), cur);

    std::string bytes = Raw("COMMODS.DAT", 176, 2);
    // The id is blank-padded to 4 characters and the name to 16.
    EXPECT_EQ(RawText(bytes, 1, 4), "SBM ");
    EXPECT_EQ(RawText(bytes, 5, 16), "SOYBEAN MEAL    ");
    // Bytes 21 to 26 lie between the name and UnitWeight and belong to no field set here, so they
    // must come back exactly as stored.
    EXPECT_EQ(RawText(bytes, 21, 6), stored.substr(20, 6));
    EXPECT_EQ(RawLong(bytes, 27), 20000000);
    EXPECT_EQ(RawLong(bytes, 31), 1234567);
    EXPECT_EQ(RawLong(bytes, 35), -50000);
    EXPECT_EQ(RawLong(bytes, 39), 2500);
    EXPECT_EQ(RawLong(bytes, 43), 1300000);
    // Bytes 47 to 58 are carried over the same way.
    EXPECT_EQ(RawText(bytes, 47, 12), stored.substr(46, 12));
    EXPECT_EQ(RawDouble(bytes, 59), 1.5);
    EXPECT_EQ(RawDouble(bytes, 67), 2.25);
    EXPECT_EQ(RawDouble(bytes, 75), -3.125);
    EXPECT_EQ(RawDouble(bytes, 83), 4e9);
    EXPECT_EQ(RawText(bytes, 91, 1), "Y");
    // The four two-element arrays sit as eight doubles from position 92, in the order
    // PurchasedQuantity, PurchasedCost, QuantityOut, CostOut, so the values run from 10 to 17.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(RawDouble(bytes, 92 + 8 * i), 10 + i);
    // The last 21 bytes, 156 to 176, are carried as well.
    EXPECT_EQ(RawText(bytes, 156, 21), stored.substr(155, 21));
}

// Going by the test name, commodity 2 owns COMMDOCK.DAT records 9 to 12, in the order pay, inv,
// test, foreign. Commodities 1 and 3 get tables filled with -1, so reading a neighbour's records
// would show up as wrong values.
TEST_F(CommodityFiles, DockageTablesOfCommodityTwoAreRecordsNineToTwelve) {
    DockageTables decoy;
    decoy.pay.fill(-1);
    decoy.foreign.fill(-1);
    yard.PutCommodityAt(1, MakeCommodity("AAAA", "A"), decoy);
    yard.PutCommodityAt(3, MakeCommodity("CCCC", "C"), decoy);
    DockageTables tables;
    for (int i = 0; i < 28; ++i) {
        tables.pay[i] = 100 + i;
        tables.inv[i] = 200 + i;
        tables.test[i] = 300 + i + 0.25f;
        tables.foreign[i] = 400 + i;
    }
    yard.PutCommodityAt(2, MakeCommodity("BBBB", "B"), tables);
    // Record 11 is the test-weight table. Each value is a 4-byte single, so position 4*5+1 is
    // index 5: 300 + 5 + 0.25.
    EXPECT_EQ(RawSingle(Raw("COMMDOCK.DAT", 256, 11), 4 * 5 + 1), 305.25f);  // table 3, value 5

    cur.CommodityNo = 2;
    LoadDockageTables(folder(), cur);
    EXPECT_EQ(cur.ShrinkPayTable, tables.pay);
    EXPECT_EQ(cur.ShrinkInvTable, tables.inv);
    EXPECT_EQ(cur.TestWeightTable, tables.test);
    EXPECT_EQ(cur.ForeignMatterTable, tables.foreign);
}

// The 128-byte COMLOCK.DAT record carries the flag at byte 1. The run of '-' and the final '!'
// show that PutPriceLock writes the other 127 bytes back as GetPriceLock read them.
TEST_F(CommodityFiles, PriceLockFlagGoesBackWithTheRestOfTheRecordAsRead) {
    std::string stored = "N" + std::string(126, '-') + "!";
    yard.WriteRecordBytes("COMLOCK.DAT", 128, 1, stored);
    GetPriceLock(folder(), cur);
    EXPECT_EQ(cur.PriceLockFlag, "N");
    cur.PriceLockFlag = "Y";
    PutPriceLock(folder(), cur);
    EXPECT_EQ(Raw("COMLOCK.DAT", 128, 1), "Y" + stored.substr(1));
}

// Each failure must show exactly one message, answered OK, and then end the program by throwing
// ProgramEnded. Case 1 has no yard file at all; case 0 has a file but asks for record 0.
TEST_F(CommodityFiles, FailuresGoThroughTheErrorTrapAndEndTheProgram) {
    struct Case {
        const char* what;
        int number;
        const char* message;
    } cases[] = {
        {"missing COMMODS.DAT", 1, "File not found. You Must Abort!."},
        {"record 0", 0, "Bad Record Number. You Must Abort!."},
    };
    for (const Case& c : cases) {
        // Record 0 needs COMMODS.DAT to exist, so that the error raised is the bad record number
        // and not the missing file.
        if (c.number == 0) yard.AddCommodity(MakeCommodity("CORN", "CORN"));
        ScopedRecordingMessageBoxes boxes;
        boxes.Answer(mb::OK);
        cur.CommodityNo = c.number;
        EXPECT_THROW(GetCommodity(folder(), cur), ProgramEnded) << c.what;
        ASSERT_EQ(boxes.shown().size(), 1u) << c.what;
        EXPECT_EQ(boxes.shown()[0].prompt, c.message);
        // Even after the trap ends the program, the routine must leave no file open.
        EXPECT_EQ(OpenFileCount(), 0);
    }
}

}  // namespace
}  // namespace corvane
