/*
 * Tests PostCommodityActivity, which files one commodity posting in two linked stores. A day slot
 * in DLYPOINT.DAT heads a chain of per-commodity nodes in DYRATCOM.DAT. A month record in
 * MONTHPNT.DAT heads a chain of month totals in MONTHTRL.DAT. Each test builds these files record
 * by record, posts, and reads raw bytes back at fixed 1-based offsets. The posting adds to the
 * node for its commodity or appends one in front of the chain's head, gives up walks at loops, bad
 * links and step limits, and leaves no file open.
 */
#include "common/commodity/commodity_activity.h"

#include <filesystem>

#include "common/yard_fixture.h"
#include "platform/runtime/msgbox.h"

namespace corvane {
namespace {

// Three commodities C1 to C3, each figure scaled by its number, so the cost, price and inventory
// copied into a node show which commodity record was read: C2 gives 82000, 90000 and 246913.
class CommodityActivity : public YardTest {
protected:
    CommodityActivity() {
        for (int c = 1; c <= 3; ++c) {
            CommodityRecord r = MakeCommodity("C" + std::to_string(c), "COMMODITY");
            r.UnitCost = 41000 * c;
            r.UnitPrice = 45000 * c;
            r.InventoryQuantity = 123456.5 * c;
            yard.AddCommodity(r);
        }
    }
    // Posts through the fixture's cur; the default day 8095 and date 03-17-11 put every default
    // posting on one day and in March.
    void Post(double quantity, double cost, int16_t commodity, int16_t day = 8095,
              const std::string& date = "03-17-11") {
        PostCommodityActivity(folder(), cur, quantity, cost, commodity, day, date);
    }
    // Record count as file size over record length; a missing file counts as 0, so Count also
    // tells whether a file was started at all.
    int64_t Count(const char* file, int length) {
        std::error_code missing;
        auto size = std::filesystem::file_size(folder() + file, missing);
        return missing ? 0 : static_cast<int64_t>(size) / length;
    }
    std::string DayNode(int n) { return Raw("DYRATCOM.DAT", 48, n); }
    std::string MonthNode(int n) { return Raw("MONTHTRL.DAT", 128, n); }
    void WriteDaySlot(int slot, int16_t day, int32_t head) {
        DayPointerRecord p;
        p.DayNo = day;
        p.Head = head;
        yard.WriteRecordBytes("DLYPOINT.DAT", 16, slot, EncodeRecord(p));
    }
};

TEST_F(CommodityActivity, FirstPostingStartsEveryFile) {
    // A stale id in cur shows that the posting loads commodity 2's record into it, which comes
    // back padded to four characters.
    cur.CurCommodity.CommodityId = "JUNK";
    Post(1234.5, 12.5, 2);

    EXPECT_EQ(Count("DLYPOINT.DAT", 16), 1);
    std::string slot = Raw("DLYPOINT.DAT", 16, 1);
    EXPECT_EQ(RawInteger(slot, 1), 8095);
    EXPECT_EQ(RawLong(slot, 7), 1);
    EXPECT_EQ(RawText(slot, 3, 4) + RawText(slot, 11, 6), std::string(10, '\0'));

    ASSERT_EQ(Count("DYRATCOM.DAT", 48), 1);
    std::string node = DayNode(1);
    EXPECT_EQ(RawInteger(node, 1), 8095);
    EXPECT_EQ(RawInteger(node, 3), 2);
    // Cost and price are copied from commodity 2 (41000*2 and 45000*2), and the double at 21 is
    // its inventory, 123456.5*2.
    EXPECT_EQ(RawLong(node, 9), 82000);
    EXPECT_EQ(RawLong(node, 13), 90000);
    EXPECT_EQ(RawLong(node, 17), 1234);  // 1234.5, a half to the even
    EXPECT_EQ(RawDouble(node, 21), 246913.0);
    EXPECT_EQ(RawText(node, 29, 1), "C");
    // The cost argument is kept in hundredths: 12.5 becomes 1250.
    EXPECT_EQ(RawLong(node, 30), 1250);
    EXPECT_EQ(RawLong(node, 34), 0);
    EXPECT_EQ(RawText(node, 38, 11), std::string(11, '\0'));

    ASSERT_EQ(Count("MONTHPNT.DAT", 32), 1);
    std::string month = Raw("MONTHPNT.DAT", 32, 1);
    // The month record is keyed by the first of the posting's month: 03-17-11 gives 03-01-11.
    EXPECT_EQ(RawText(month, 1, 8), "03-01-11");
    EXPECT_EQ(RawLong(month, 9), 1);
    EXPECT_EQ(RawText(month, 13, 20), std::string(20, '\0'));

    ASSERT_EQ(Count("MONTHTRL.DAT", 128), 1);
    std::string total = MonthNode(1);
    EXPECT_EQ(RawText(total, 1, 9), "03-01-11C");
    EXPECT_EQ(RawInteger(total, 10), 2);
    // The month total keeps the quantity as a double, so 1234.5 stays unrounded where the day node
    // held 1234.
    EXPECT_EQ(RawDouble(total, 28), 1234.5);
    EXPECT_EQ(RawDouble(total, 36), 1250.0);
    EXPECT_EQ(RawDouble(total, 76), 1234.5);
    EXPECT_EQ(RawDouble(total, 84), 1250.0);
    for (size_t pos : {12, 20, 44, 52, 60, 68}) EXPECT_EQ(RawDouble(total, pos), 0.0) << pos;
    EXPECT_EQ(RawLong(total, 93), 0);

    EXPECT_EQ(cur.CurCommodity.CommodityId, "C2  ");
    EXPECT_EQ(OpenFileCount(), 0);
}

TEST_F(CommodityActivity, SameDayAddsToItsNodeAndANewCommodityIsLinkedInFront) {
    Post(100, 1, 1);
    Post(1234.5, 2.5, 1);
    Post(50, 3, 3);

    ASSERT_EQ(Count("DYRATCOM.DAT", 48), 2);
    // Same day and commodity add to node 1: 100 + 1234.5 = 1334.5, stored as 1334; costs 100 + 250
    // = 350 hundredths.
    EXPECT_EQ(RawLong(DayNode(1), 17), 1334);  // 1334.5 to the even
    EXPECT_EQ(RawLong(DayNode(1), 30), 350);
    EXPECT_EQ(RawInteger(DayNode(2), 3), 3);
    // Commodity 3's node is appended as record 2 and points at the old head 1, and the slot's head
    // moves to 2.
    EXPECT_EQ(RawLong(DayNode(2), 34), 1);
    EXPECT_EQ(RawLong(Raw("DLYPOINT.DAT", 16, 1), 7), 2);

    ASSERT_EQ(Count("MONTHTRL.DAT", 128), 2);
    EXPECT_EQ(RawDouble(MonthNode(1), 28), 1334.5);
    EXPECT_EQ(RawDouble(MonthNode(1), 36), 350.0);
    EXPECT_EQ(RawLong(MonthNode(2), 93), 1);
    EXPECT_EQ(RawLong(Raw("MONTHPNT.DAT", 32, 1), 9), 2);
    EXPECT_EQ(Count("MONTHPNT.DAT", 32), 1);

    // Day 8096 and an April date get a second day slot and a second month record rather than
    // joining the March ones.
    Post(10, 1, 1, 8096, "04-02-11");  // a new day and a new month
    EXPECT_EQ(RawInteger(Raw("DLYPOINT.DAT", 16, 2), 1), 8096);
    EXPECT_EQ(RawText(Raw("MONTHPNT.DAT", 32, 2), 1, 8), "04-01-11");
    EXPECT_EQ(Count("MONTHTRL.DAT", 128), 3);
}

TEST_F(CommodityActivity, ADayWithoutASlotTakesTheSlotOfTheLowestDay) {
    struct Case {
        const char* what;
        int unused_slot;  // a slot left at day 0, or 0 for none
        int repeat_low;   // a second slot holding the lowest day, or 0
        int expected;
    } cases[] = {
        {"days 101 to 190", 0, 0, 1},
        {"a never-used slot", 50, 0, 50},
        {"the lowest slot among equal days", 0, 40, 1},
    };
    for (const Case& c : cases) {
        // All 90 slots written here hold days 101 to 190, so the day posted, 191 or more, matches
        // none and must take a slot over.
        for (int i = 1; i <= 90; ++i) WriteDaySlot(i, static_cast<int16_t>(100 + i), 777);
        if (c.unused_slot) WriteDaySlot(c.unused_slot, 0, 0);
        if (c.repeat_low) WriteDaySlot(c.repeat_low, 101, 777);
        const int64_t n = Count("DYRATCOM.DAT", 48);
        // Each case posts a distinct day, 191 plus its index, so no case finds the day an earlier
        // case posted.
        Post(5, 1, 1, 191 + static_cast<int16_t>(&c - cases));
        // The lowest day wins, day 0 counting lowest and a tie going to the lower slot number; the
        // slot's old head 777 is not carried over.
        std::string slot = Raw("DLYPOINT.DAT", 16, c.expected);
        EXPECT_EQ(RawInteger(slot, 1), 191 + (&c - cases)) << c.what;
        EXPECT_EQ(RawLong(slot, 7), n + 1) << c.what;  // started empty: the new node has no next
        EXPECT_EQ(RawLong(DayNode(static_cast<int>(n) + 1), 34), 0) << c.what;
    }
}

TEST_F(CommodityActivity, AMonthRecordWithoutNodesIsFollowedByASecondRecord) {
    MonthPointerRecord empty;
    empty.MonthKey = "03-01-11";
    // A March month record with no nodes: the posting leaves its head at 0 and appends a second
    // March record that heads the new node.
    yard.WriteRecordBytes("MONTHPNT.DAT", 32, 1, EncodeRecord(empty));
    Post(10, 1, 1);
    ASSERT_EQ(Count("MONTHPNT.DAT", 32), 2);
    EXPECT_EQ(RawLong(Raw("MONTHPNT.DAT", 32, 1), 9), 0);
    EXPECT_EQ(RawText(Raw("MONTHPNT.DAT", 32, 2), 1, 8), "03-01-11");
    EXPECT_EQ(RawLong(Raw("MONTHPNT.DAT", 32, 2), 9), 1);
}

TEST_F(CommodityActivity, WalksStopAtLoopsBadLinksAndTheirStepLimits) {
    // Day chains, each headed by slot 1: a loop 1 -> 2 -> 1, a link beyond the file, and 501
    // nodes whose last one matches (the walk reads 500).
    struct Case {
        const char* what;
        int nodes;
        int32_t (*next)(int node, int nodes);
        int matching_node;  // 0: none
    } cases[] = {
        {"loop", 2, [](int node, int) { return node == 1 ? 2 : 1; }, 0},
        {"link beyond the file", 1, [](int, int) { return 99; }, 0},
        {"501 nodes", 501, [](int node, int nodes) { return node < nodes ? node + 1 : 0; }, 501},
    };
    for (const Case& c : cases) {
        TempFolder other;
        YardBuilder y(other.path());
        y.AddCommodity(MakeCommodity("CORN", "CORN"));
        for (int i = 1; i <= c.nodes; ++i) {
            DayActivityRecord r;
            r.DayNo = 8095;
            // Only the matching node, if any, holds commodity 1, the one posted; every other node
            // holds 2.
            r.Commodity = i == c.matching_node ? 1 : 2;
            r.Kind = "C";
            r.Next = c.next(i, c.nodes);
            y.WriteRecordBytes("DYRATCOM.DAT", 48, i, EncodeRecord(r));
        }
        DayPointerRecord slot;
        slot.DayNo = 8095;
        slot.Head = 1;
        y.WriteRecordBytes("DLYPOINT.DAT", 16, 1, EncodeRecord(slot));
        // In each case the walk gives up without finding commodity 1, so the posting appends node
        // nodes+1, linked in front of head 1.
        PostCommodityActivity(other.path(), cur, 10, 1, 1, 8095, "03-17-11");
        std::string fresh = y.ReadRecordBytes("DYRATCOM.DAT", 48, c.nodes + 1);
        EXPECT_EQ(RawInteger(fresh, 3), 1) << c.what;
        EXPECT_EQ(RawLong(fresh, 34), 1) << c.what;
        EXPECT_EQ(RawLong(fresh, 17), 10) << c.what;
        EXPECT_EQ(RawLong(y.ReadRecordBytes("DLYPOINT.DAT", 16, 1), 7), c.nodes + 1) << c.what;
    }
}

TEST_F(CommodityActivity, MonthWalkStopsAtALoopAndAfter400Nodes) {
    for (int nodes : {2, 401}) {
        TempFolder other;
        YardBuilder y(other.path());
        y.AddCommodity(MakeCommodity("CORN", "CORN"));
        for (int i = 1; i <= nodes; ++i) {
            MonthTotalRecord r;
            r.MonthKey = "03-01-11";
            r.Kind = "C";
            r.Commodity = (nodes == 401 && i == 401) ? 1 : 2;
            // For 2 nodes, 3 - i gives the loop 1 -> 2 -> 1; for 401, a straight chain whose last
            // node, past the 400 the walk reads, holds commodity 1.
            r.Next = nodes == 2 ? 3 - i : (i < nodes ? i + 1 : 0);
            y.WriteRecordBytes("MONTHTRL.DAT", 128, i, EncodeRecord(r));
        }
        MonthPointerRecord month;
        month.MonthKey = "03-01-11";
        month.Head = 1;
        y.WriteRecordBytes("MONTHPNT.DAT", 32, 1, EncodeRecord(month));
        PostCommodityActivity(other.path(), cur, 10, 1, 1, 8095, "03-17-11");
        std::string fresh = y.ReadRecordBytes("MONTHTRL.DAT", 128, nodes + 1);
        EXPECT_EQ(RawInteger(fresh, 10), 1) << nodes;
        EXPECT_EQ(RawLong(fresh, 93), 1) << nodes;
        EXPECT_EQ(RawDouble(fresh, 28), 10.0) << nodes;
        EXPECT_EQ(RawLong(y.ReadRecordBytes("MONTHPNT.DAT", 32, 1), 9), nodes + 1) << nodes;
    }
}

TEST_F(CommodityActivity, AnOverflowAnsweredYesSkipsTheDayNodeAndGoesOnWithTheMonth) {
    Post(10, 1, 1);
    DayActivityRecord full = DecodeRecord<DayActivityRecord>(DayNode(1));
    // Adding the next 100 to 2147483600 passes the largest 32-bit long, 2147483647.
    full.Quantity = 2147483600;
    yard.WriteRecordBytes("DYRATCOM.DAT", 48, 1, EncodeRecord(full));
    ScopedRecordingMessageBoxes boxes;
    boxes.Answer(mb::Yes);
    Post(100, 1, 1);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].prompt, "Overflow. Continue?");
    EXPECT_EQ(DayNode(1), EncodeRecord(full));  // the failing write was skipped
    // The month total is a double and is still updated: 10 + 100 = 110.
    EXPECT_EQ(RawDouble(MonthNode(1), 28), 110.0);
    EXPECT_EQ(OpenFileCount(), 0);
}

TEST(MonthKey, IsTheFirstOfTheMonth) {
    EXPECT_EQ(MonthKeyOf("03-17-11"), "03-01-11");
    EXPECT_EQ(MonthKeyOf("12-31-99"), "12-01-99");
}

}  // namespace
}  // namespace corvane
