/*
 * Tests for finding, adding and rebuilding vendor keys in VENDLIST.DAT, checked against the file's
 * exact bytes. The index is a run of 9-byte slots (an 8-byte ID and a colon), 100 slots to a
 * block, so one block is 900 bytes. FindOrAddVendorSlot returns a key's slot, or takes the first
 * free one and reports it as added, growing the file by one block when full. Only the first 327
 * blocks are ever searched or used. RebuildVendorList rewrites the slots from VENDOR.DAT's record
 * IDs in record order. Every call through Take must leave no file open.
 */
#include "vendormaint/vendor_index.h"

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "common/yard_fixture.h"
#include "index_files.h"
#include "platform/runtime/end_program.h"
#include "platform/runtime/msgbox.h"

namespace corvane {
namespace {

using testing::FileBytes;
using testing::NumberedId;
using testing::SlotOf;
using testing::SlotText;
using testing::WriteIndex;
using testing::WriteNumberedIndex;
using testing::WriteVendors;

// The -1 defaults reveal a call that never set its out-parameters, since every expected result is
// 0 or more.
struct Taken {
    int slot = -1;
    int added = -1;
};

class VendorIndex : public YardTest {
protected:
    // Reports the slot and the added flag through references, and fails the test if the routine
    // left any file handle open.
    Taken Take(const std::string& key) {
        Taken t;
        FindOrAddVendorSlot(folder(), key, t.slot, t.added);
        EXPECT_EQ(OpenFileCount(), 0) << "files left open after " << key;
        return t;
    }
    std::string Index() const { return FileBytes(folder(), "VENDLIST.DAT"); }
};

TEST_F(VendorIndex, AMissingOrEmptyIndexGetsAFirstBlockAndTheKeyInSlot1) {
    // The first pass has no index file; the second writes one with no slots. The removal at the
    // end of each pass keeps the passes apart.
    for (bool exists : {false, true}) {
        if (exists) WriteIndex(folder(), {});
        Taken t = Take("ACME");
        EXPECT_EQ(t.slot, 1);
        EXPECT_EQ(t.added, 1);
        const std::string index = Index();
        ASSERT_EQ(index.size(), 900u);
        EXPECT_EQ(SlotOf(index, 1), "ACME    :");
        for (int s = 2; s <= 100; ++s) EXPECT_EQ(SlotOf(index, s), "        :") << s;
        std::filesystem::remove(folder() + "VENDLIST.DAT");
    }
}

TEST_F(VendorIndex, KeysAreFoundOrGivenTheFirstFreeSlot) {
    // 100 entries make one full block, with only slots 3, 7 and 9 in use.
    std::vector<std::string> ids(100, "");
    ids[3 - 1] = "ACME";
    ids[7 - 1] = "BOB";
    ids[9 - 1] = "ZED12345";
    WriteIndex(folder(), ids, true);
    struct Case {
        const char* key;
        int slot;
        int added;
        const char* written;
    } cases[] = {
        {"BOB", 7, 0, "BOB     :"},         // present: found and written again
        {"ZED12345XYZ", 9, 0, "ZED12345:"},  // only the first 8 characters count
        {"bob", 1, 1, "bob     :"},         // case counts: a new key
        {"NEW", 2, 1, "NEW     :"},         // the next free slot
    };
    // The cases share one file and run in order: "bob" takes free slot 1, so "NEW" afterwards gets
    // slot 2.
    for (const Case& c : cases) {
        Taken t = Take(c.key);
        EXPECT_EQ(t.slot, c.slot) << c.key;
        EXPECT_EQ(t.added, c.added) << c.key;
        EXPECT_EQ(SlotOf(Index(), c.slot), c.written) << c.key;
    }
    EXPECT_EQ(Index().size(), 900u);
}

TEST_F(VendorIndex, AKeyInBlock3WinsOverAFreeSlotInBlock1AndNothingElseIsWritten) {
    WriteNumberedIndex(folder(), 300, true);
    std::string index = Index();
    // Slot s starts at byte (s - 1) * 9: slot 5 at 36, slot 255 at 2286.
    index.replace(static_cast<size_t>(4) * 9, 9, SlotText(""));             // slot 5 free
    index.replace(static_cast<size_t>(254) * 9, 9, SlotText("DEERE"));      // slot 255
    testing::WriteFileBytes(folder(), "VENDLIST.DAT", index);
    std::string vendors = FileBytes(folder(), "VENDOR.DAT");
    // Record 255 gets the same ID, so FindVendorRecord agrees with the index.
    vendors.replace(static_cast<size_t>(254) * VendorRecord::kLength, 8, "DEERE   ");
    testing::WriteFileBytes(folder(), "VENDOR.DAT", vendors);
    Taken t = Take("DEERE");
    EXPECT_EQ(t.slot, 255);
    EXPECT_EQ(t.added, 0);
    // The whole file is unchanged: slot 255 is rewritten with its own bytes and the free slot 5 is
    // left alone.
    EXPECT_EQ(Index(), index);
    EXPECT_EQ(FindVendorRecord(folder(), "DEERE"), 255);
}

TEST_F(VendorIndex, AFullIndexGrowsByOneBlockUpTo327Blocks) {
    WriteNumberedIndex(folder(), 200, true);
    Taken t = Take("NEW");
    EXPECT_EQ(t.slot, 201);
    EXPECT_EQ(t.added, 1);
    std::string index = Index();
    // 201 slots need a third block: 300 slots * 9 = 2700 bytes.
    ASSERT_EQ(index.size(), 2700u);
    EXPECT_EQ(SlotOf(index, 200), SlotText(NumberedId(200)));
    EXPECT_EQ(SlotOf(index, 201), "NEW     :");
    EXPECT_EQ(SlotOf(index, 300), "        :");

    // At 327 full blocks the slot numbers are used up: no room, nothing written.
    WriteNumberedIndex(folder(), 32700, true);
    index = Index();
    t = Take("NEW");
    EXPECT_EQ(t.slot, 0);
    EXPECT_EQ(t.added, 0);
    EXPECT_EQ(Index(), index);
    // An existing key is still found in the last block.
    t = Take(NumberedId(32700));
    EXPECT_EQ(t.slot, 32700);
    EXPECT_EQ(t.added, 0);

    // One block short of the limit it still grows, to slot 32601.
    WriteNumberedIndex(folder(), 32600, true);
    t = Take("NEW");
    EXPECT_EQ(t.slot, 32601);
    // Growth stops exactly at the limit: 32700 slots of 9 bytes.
    EXPECT_EQ(Index().size(), 32700u * 9);
}

TEST_F(VendorIndex, SlotsBeyondBlock327AreNeitherFoundNorTaken) {
    std::vector<std::string> ids;
    // Slots 32751 to 32800 are free, and "FAR" sits in 32760; both lie past slot 32700, so neither
    // counts.
    for (int s = 1; s <= 32800; ++s) ids.push_back(s > 32750 ? "" : NumberedId(s));
    ids[32760 - 1] = "FAR";
    WriteIndex(folder(), ids);
    const std::string index = Index();
    for (const char* key : {"FAR", "NEW"}) {
        Taken t = Take(key);
        EXPECT_EQ(t.slot, 0) << key;
        EXPECT_EQ(t.added, 0) << key;
    }
    EXPECT_EQ(Index(), index);
}

TEST_F(VendorIndex, AnotherProgramWritingTheIndexMeetsTheErrorTrap) {
    WriteIndex(folder(), std::vector<std::string>(100, ""));
    // Holds a write lock on the index so that a write from another process is refused.
    RecordFile held(folder() + "VENDLIST.DAT", 9, Access::ReadWrite, Share::LockWrite);
    // Opens of one program never refuse each other, so the test plays the other program by
    // running the routine in a child process.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ScopedRecordingMessageBoxes boxes;
        boxes.Answer(mb::OK);
        // Exit code 1 means the routine returned without ending the program. Code 2 means the
        // wrong box, or more than one, was shown.
        int code = 1;
        try {
            int slot = 0, added = 0;
            FindOrAddVendorSlot(folder(), "ACME", slot, added);
        } catch (const ProgramEnded&) {
            code = boxes.shown().size() == 1 && boxes.shown()[0].prompt == "Permission Denied. You Must Abort!." ? 0 : 2;
        }
        ::_exit(code);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the child was not refused with the permission message";
    held.Close();
    // Slot 1 still free shows that the refused child wrote nothing.
    EXPECT_EQ(SlotOf(Index(), 1), "        :");
}

// ---- rebuild

VendorRecord WithId(const std::string& raw_id) {
    VendorRecord r = MakeVendor("", "SOMEONE");
    // The raw ID reaches the file as given, with its blanks and NULs.
    r.VendorId = raw_id;
    return r;
}

TEST_F(VendorIndex, RebuildOf150RecordsWritesTheirIdsAndFreesTheRest) {
    WriteNumberedIndex(folder(), 400);  // stale IDs in all four blocks
    std::vector<VendorRecord> records;
    for (int r = 1; r <= 150; ++r) records.push_back(WithId("R" + std::to_string(r)));
    // Leading blanks are dropped ("AB      " in slot 2), while NULs in slots 4 and 5 are kept as
    // they are.
    records[2 - 1] = WithId("  AB    ");
    records[3 - 1] = WithId("        ");  // a deleted vendor
    records[4 - 1] = WithId(std::string(8, '\0'));
    records[5 - 1] = WithId(std::string("\0AB", 3) + "     ");
    WriteVendors(folder(), records);

    RebuildVendorList(folder());
    EXPECT_EQ(OpenFileCount(), 0);
    const std::string index = Index();
    // 400 slots in four blocks, kept although 150 records need only two.
    ASSERT_EQ(index.size(), 3600u);  // never shortened
    EXPECT_EQ(SlotOf(index, 1), "R1      :");
    EXPECT_EQ(SlotOf(index, 2), "AB      :");
    EXPECT_EQ(SlotOf(index, 3), "        :");
    EXPECT_EQ(SlotOf(index, 4), std::string(8, '\0') + ":");
    EXPECT_EQ(SlotOf(index, 5), std::string("\0AB", 3) + "     :");
    EXPECT_EQ(SlotOf(index, 150), "R150    :");
    for (int s = 151; s <= 400; ++s) ASSERT_EQ(SlotOf(index, s), "        :") << s;
    // Slot 300's stale ID was freed, so it names no vendor.
    EXPECT_EQ(FindVendorRecord(folder(), NumberedId(300)), 0);  // no phantom vendor
    // The blank ID of record 3 makes slot 3 the first free slot.
    EXPECT_EQ(FindVendorRecord(folder(), ""), 3);
}

TEST_F(VendorIndex, RebuildFreesAPartBlockAndBlocksTheRecordsNeedBeyondTheFile) {
    // 120 slots on disk (a block and a fifth), 250 records: blocks 1 to 3 are written.
    WriteNumberedIndex(folder(), 120);
    std::vector<VendorRecord> records(250, WithId("X"));
    WriteVendors(folder(), records);
    RebuildVendorList(folder());
    const std::string index = Index();
    // 250 records need three blocks, 2700 bytes, past the 1080 on disk.
    ASSERT_EQ(index.size(), 2700u);
    EXPECT_EQ(SlotOf(index, 250), "X       :");
    for (int s = 251; s <= 300; ++s) EXPECT_EQ(SlotOf(index, s), "        :") << s;

    // No records at all: every slot of the index is freed, its length kept.
    WriteVendors(folder(), {});
    RebuildVendorList(folder());
    std::string free_slots;
    // Every one of the 300 slots freed, so the length stays at 2700 bytes.
    for (int s = 1; s <= 300; ++s) free_slots += "        :";
    EXPECT_EQ(Index(), free_slots);
}

TEST_F(VendorIndex, RebuildWithoutAVendorFileEndsTheProgramAndKeepsTheIndex) {
    WriteNumberedIndex(folder(), 100);
    const std::string index = Index();
    ScopedRecordingMessageBoxes boxes;
    boxes.Answer(mb::OK);
    // The missing VENDOR.DAT is reported in one box, and the program is ended before the index is
    // touched.
    EXPECT_THROW(RebuildVendorList(folder()), ProgramEnded);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].prompt, "File not found. You Must Abort!.");
    EXPECT_EQ(Index(), index);
}

}  // namespace
}  // namespace corvane
