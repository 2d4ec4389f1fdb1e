// The period rolls of the lot records and chain records, and which movements are void.
#include <gtest/gtest.h>

#include "lots/chain_records.h"
#include "lots/lot_records.h"
#include "support/raised_error.h"

namespace corvane {
namespace {

using testing::RaisedError;

// The three slots roll as traced here: the second slot moves into the first and is cleared, and
// the old first slot is added into the third. So {500, 120, 9000} becomes {120, 0, 9000 + 500 =
// 9500}. The chain links are not touched.
TEST(LotRolls, AThreeSlotAmountMovesOnePeriodOn) {
    LotRationRecord ration;
    ration.RationAmount = {500, 120, 9000};
    ration.ChainNext = 8;
    ration.ChainSelf = 3;
    RollChainRecord(ration);
    EXPECT_EQ(ration.RationAmount, (ThreeSlot{120, 0, 9500}));
    EXPECT_EQ(ration.ChainNext, 8);
    EXPECT_EQ(ration.ChainSelf, 3);
}

// Each roll adds Billed into Earlier, moves Following into Billed and zeroes Following. The scalar
// runs 10 + 3 = 13, then 13 + 4 = 17. Category element 1 runs 100 + 7 = 107, then 107 + 5 = 112.
TEST(LotRolls, ALotRolledTwiceHoldsEverythingInItsEarlierFigures) {
    LotRecord lot;
    lot.PeriodValueEarlier = 10;
    lot.PeriodValueBilled = 3;
    lot.PeriodValueFollowing = 4;
    lot.CategoryFollowing[1] = 5;
    lot.CategoryBilled[1] = 7;
    lot.CategoryEarlier[1] = 100;
    lot.CategoryFollowing[0] = 11;  // element 0 is not rolled
    lot.CategoryBilled[0] = 12;
    RollLotRecord(lot);
    EXPECT_EQ(lot.PeriodValueEarlier, 13);
    EXPECT_EQ(lot.PeriodValueBilled, 4);
    EXPECT_EQ(lot.PeriodValueFollowing, 0);
    EXPECT_EQ(lot.CategoryFollowing[1], 0);
    EXPECT_EQ(lot.CategoryBilled[1], 5);
    EXPECT_EQ(lot.CategoryEarlier[1], 107);
    RollLotRecord(lot);
    EXPECT_EQ(lot.PeriodValueEarlier, 17);
    EXPECT_EQ(lot.PeriodValueBilled, 0);
    EXPECT_EQ(lot.CategoryBilled[1], 0);
    EXPECT_EQ(lot.CategoryEarlier[1], 112);
    EXPECT_EQ(lot.CategoryFollowing[0], 11);
    EXPECT_EQ(lot.CategoryBilled[0], 12);
}

// Rolling adds the first slot into the third, so 2,000,000,000 + 2,000,000,000 does not fit in 32
// bits, and the negative interest overflows the same way. The roll raises error 6 and leaves the
// encoded bytes exactly as before.
TEST(LotRolls, ARollThatOverflowsLeavesTheRecordUnchanged) {
    LotInfoRecord info;
    info.ChargeAmounts = {1, 2, 3};
    info.CreditAmounts = {2'000'000'000, 0, 2'000'000'000};
    const LotInfoRecord before = info;
    EXPECT_EQ(RaisedError([&] { RollLotInfoRecord(info); }), 6);
    EXPECT_EQ(EncodeRecord(info), EncodeRecord(before));

    CattleNoteRecord note;
    note.NotePrincipal = {5, 6, 7};
    note.NoteInterestReceived = {-2'000'000'000, 0, -2'000'000'000};
    const CattleNoteRecord note_before = note;
    EXPECT_EQ(RaisedError([&] { RollChainRecord(note); }), 6);
    EXPECT_EQ(EncodeRecord(note), EncodeRecord(note_before));
}

// A remark is void only if it starts at its first character with uppercase DELETE or BACKOUT. A
// split BACK OUT, a leading blank, lowercase and an empty remark are all not void.
TEST(LotRolls, VoidMovementsBeginWithDeleteOrBackout) {
    const std::vector<std::pair<std::string, bool>> cases = {
        {"DELETE", true},
        {"DELETED BY CLERK", true},
        {"BACKOUT 03-02", true},
        {"BACK OUT", false},
        {" DELETE", false},
        {"delete", false},
        {"", false},
    };
    for (const auto& [remark, is_void] : cases) {
        MovementRecord move;
        // Each case is padded with blanks to 32 characters, so the prefix test sees trailing
        // blanks after the text.
        move.MoveRemark = PadRight(remark, 32);
        EXPECT_EQ(IsVoidMovement(move), is_void) << remark;
    }
    // A default record's remark is all NULs, which starts with neither word.
    EXPECT_FALSE(IsVoidMovement(MovementRecord{}));  // a remark never written: NULs
}

}  // namespace
}  // namespace corvane
