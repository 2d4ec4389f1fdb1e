/*
 * Checks the contract index and record routines on a yard whose indexes the fixture prepares. Each
 * 256-byte CONTLIST.DAT record holds 25 slots of a 9-character key and ':', with 6 blanks after
 * them, so slot n of record r is contract (r-1)*25+n. FindContractSlot works through its mode, key
 * and slot arguments. Mode 0 only finds. Mode 1 with flag 0 writes the key into the first free
 * slot and clears key. Mode 1 with flag 1 finds and writes the record back unchanged.
 * LoadContractList, GetContract and PutContract are checked against the 128-byte CONTRACT.DAT
 * layout.
 */
#include "common/commodity/contract_files.h"

#include "common/yard_fixture.h"

namespace corvane {
namespace {

class ContractFiles : public YardTest {
protected:
    ContractFiles() { yard.PrepareIndexes(); }
    // Returns the raw 256 bytes of CONTLIST.DAT record `record`.
    std::string Index(int record) { return Raw("CONTLIST.DAT", 256, record); }
    // Fills CONTLIST.DAT record 1 (slots 1 to 25) with contracts C01 to C25.
    void FillFirstRecord() {
        for (int s = 1; s <= 25; ++s) yard.PutContractAt(s, MakeContract("C" + std::to_string(100 + s), "CORN", "V1"));
    }
};

// A mode 0 call must leave mode and key as passed. Record 2 is compared before and after to show
// nothing was written.
TEST_F(ContractFiles, FindGivesTheSlotNumberAndWritesNothing) {
    // Slot 28 is (2-1)*25 + 3.
    yard.PutContractAt(28, MakeContract("K-2011", "CORN", "ACME"));  // slot 3 of record 2
    yard.PutContractAt(30, MakeContract("k-2011", "CORN", "ACME"));
    const std::string before = Index(2);
    struct Case {
        const char* key;
        int slot;
    } cases[] = {
        {"K-2011", 28},
        {"K-2011   XYZ", 28},  // cut to 9
        {"k-2011", 30},        // case counts
        {"K-20", 0},
        {"", 1},               // a blank key finds the first free slot, all-free records included
    };
    for (const Case& c : cases) {
        // slot starts at -1, so a call that never sets it shows up in the check.
        int mode = 0, slot = -1;
        std::string key = c.key;
        FindContractSlot(folder(), mode, key, slot, 0);
        EXPECT_EQ(slot, c.slot) << c.key;
        EXPECT_EQ(mode, 0);
        EXPECT_EQ(key, c.key);
    }
    EXPECT_EQ(Index(2), before);
}

// With record 1 full, the first free slot is slot 1 of record 2, number 26. The key is cut to 9
// characters, "NEW-CONTR", mode drops to 0, and key comes back empty.
TEST_F(ContractFiles, AddTakesTheFirstFreeSlotOfTheFile) {
    FillFirstRecord();
    int mode = 1, slot = 0;
    std::string key = "NEW-CONTRACT";
    FindContractSlot(folder(), mode, key, slot, 0);
    EXPECT_EQ(slot, 26);
    EXPECT_EQ(mode, 0);
    EXPECT_EQ(key, "");
    EXPECT_EQ(Index(2).substr(0, 20), "NEW-CONTR:         :");
    // The 6 bytes after the 25 slots stay blanks.
    EXPECT_EQ(Index(2).substr(250), std::string(6, ' '));
}

TEST_F(ContractFiles, AddFindsNoRoomInAFullIndexOrInRecordsNeverPrepared) {
    // 1500 contracts take all 60 records of 25 slots. With no room, the add gives slot 0, leaves
    // mode at 1, and still clears key.
    for (int s = 1; s <= 1500; ++s) yard.PutContractAt(s, MakeContract(std::to_string(s), "CORN", "V1"));
    int mode = 1, slot = 9;
    std::string key = "EXTRA";
    FindContractSlot(folder(), mode, key, slot, 0);
    EXPECT_EQ(slot, 0);
    EXPECT_EQ(mode, 1);
    EXPECT_EQ(key, "");

    TempFolder bare;
    // Writing only record 60 leaves records 1 to 59 as NULs. NUL keys are not free slots, so the
    // add again finds no room.
    YardBuilder(bare.path()).WriteRecordBytes("CONTLIST.DAT", 256, 60, std::string(256, '\0'));
    mode = 1;
    key = "EXTRA";
    FindContractSlot(bare.path(), mode, key, slot, 0);
    EXPECT_EQ(slot, 0);
    EXPECT_EQ(mode, 1);
}

// A contract deleted by another program blanks only its slot and leaves its CONTRACT.DAT record:
// the add takes that slot as the first free one, and CONTRACT.DAT is left to the caller.
TEST_F(ContractFiles, AddTakesAFreeSlotOverAStoredContract) {
    FillFirstRecord();
    std::string index = Index(1);
    // Slots are 10 bytes, so offset 20 is slot 3. Its 9 key characters are blanked and the colon
    // is kept.
    index.replace(20, 9, std::string(9, ' '));  // slot 3 blanked, contract C103 still at record 3
    yard.WriteRecordBytes("CONTLIST.DAT", 256, 1, index);
    const std::string stored = Raw("CONTRACT.DAT", 128, 3);
    int mode = 1, slot = 0;
    std::string key = "NEW-CONTRACT";
    FindContractSlot(folder(), mode, key, slot, 0);
    EXPECT_EQ(slot, 3);
    EXPECT_EQ(mode, 0);
    EXPECT_EQ(key, "");
    EXPECT_EQ(Index(1).substr(20, 10), "NEW-CONTR:");
    // Only slot 3 changed; the bytes before and after it match the edited index.
    EXPECT_EQ(Index(1).substr(0, 20), index.substr(0, 20));
    EXPECT_EQ(Index(1).substr(30), index.substr(30));
    // A search by key now finds the new contract at slot 3 and nothing for C103, even though
    // CONTRACT.DAT record 3 still holds C103's bytes.
    EXPECT_EQ(FindContract(folder(), "NEW-CONTRACT"), 3);
    EXPECT_EQ(FindContract(folder(), "C103"), 0);
    EXPECT_EQ(Raw("CONTRACT.DAT", 128, 3), stored);
}

// With flag 1, mode 1 only finds. It gives slot 7, resets mode to 0, leaves key as passed, and
// writes record 1 back byte for byte.
TEST_F(ContractFiles, ModeOneWithAFlagOnlyFindsAndWritesTheRecordBackUnchanged) {
    yard.PutContractAt(7, MakeContract("K7", "CORN", "V1"));
    const std::string before = Index(1);
    int mode = 1, slot = 0;
    std::string key = "K7";
    FindContractSlot(folder(), mode, key, slot, 1);
    EXPECT_EQ(slot, 7);
    EXPECT_EQ(mode, 0);
    EXPECT_EQ(key, "K7");
    EXPECT_EQ(Index(1), before);
}

TEST_F(ContractFiles, KeyListAndRecordLayout) {
    ContractRecord c = MakeContract("K-1", "MILO", "ACME");
    yard.AddContract(c);
    yard.AddContract(MakeContract("K-2", "CORN", "BETA"));
    LoadContractList(folder(), cur);
    // One entry per contract, 9 characters and ':', and then one blank entry after the last one.
    EXPECT_EQ(cur.ContractKeyList, "K-1      :K-2      :         :");

    cur.ContractSlot = 1;
    GetContract(folder(), cur);
    cur.CurContract.ContractAmount = 5000000;
    cur.CurContract.ContractPrice = 32500;
    cur.CurContract.OwnerId = "OWN1";
    cur.CurContract.Carried34 = 0x01020304;
    cur.CurContract.ContractUnitWeight = 5600;
    cur.CurContract.ContractType = "P";
    cur.CurContract.BaseMoisture1 = 1550;
    cur.CurContract.BaseMoisture2 = 1450;
    cur.CurContract.BaseTestWeight = 5400;
    cur.CurContract.DeliveredCost = 123456;
    cur.CurContract.DeliveredQuantity = 7890123;
    cur.CurContract.DeliveredFreight = 4567;
    cur.CurContract.Carried67 = -9;
    cur.CurContract.Carried71 = "carried!";
    cur.CurContract.ContractRemarks = "DELIVER BY MAY";
    PutContract(folder(), cur);

    // Positions are 1-based: id 1 to 9, commodity 10 to 13, vendor 14 to 21, then 4-byte numbers
    // from 22. The owner text is at 30, the type at 42, and the remarks fill 79 to 128, padded
    // with blanks.
    std::string b = Raw("CONTRACT.DAT", 128, 1);
    EXPECT_EQ(RawText(b, 1, 9), "K-1      ");
    EXPECT_EQ(RawText(b, 10, 4), "MILO");
    EXPECT_EQ(RawText(b, 14, 8), "ACME    ");
    EXPECT_EQ(RawLong(b, 22), 5000000);
    EXPECT_EQ(RawLong(b, 26), 32500);
    EXPECT_EQ(RawText(b, 30, 4), "OWN1");
    EXPECT_EQ(RawLong(b, 34), 0x01020304);
    EXPECT_EQ(RawLong(b, 38), 5600);
    EXPECT_EQ(RawText(b, 42, 1), "P");
    EXPECT_EQ(RawLong(b, 43), 1550);
    EXPECT_EQ(RawLong(b, 47), 1450);
    EXPECT_EQ(RawLong(b, 51), 5400);
    EXPECT_EQ(RawLong(b, 55), 123456);
    EXPECT_EQ(RawLong(b, 59), 7890123);
    EXPECT_EQ(RawLong(b, 63), 4567);
    EXPECT_EQ(RawLong(b, 67), -9);
    EXPECT_EQ(RawText(b, 71, 8), "carried!");
    EXPECT_EQ(RawText(b, 79, 50), "DELIVER BY MAY" + std::string(36, ' '));
}

}  // namespace
}  // namespace corvane
