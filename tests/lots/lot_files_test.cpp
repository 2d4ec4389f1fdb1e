// The lot files on disk: what a roll writes back keeps every byte it does not own, chains walk
// with the walker's stops, the lot list and the main billing record as the roll-forward takes
// them.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <utility>
#include <vector>

#include "common/records/record_io.h"
#include "common/yard_fixture.h"
#include "lots/lot_files.h"
#include "support/layout_checks.h"
#include "support/raised_error.h"

namespace corvane {
namespace {

using testing::RaisedError;

class LotFilesTest : public YardTest {
public:
    // Writes `bytes` as record 2 of the layout's file, reads it through a roll-forward open,
    // lets `change` work on the typed record, writes it back and returns the file's bytes.
    template <class R, class Change>
    std::string RewriteThroughFile(const FileLayout& layout, const std::string& bytes, Change change) {
        yard.WriteRecordBytes(layout.name, layout.length, 2, bytes);
        {
            LayoutFile file(folder(), layout, kOpenDenyWriters);
            R record = GetRecord<R>(file, 2);
            change(record);
            PutRecord(file, 2, record);
        }
        return Raw(layout.name, layout.length, 2);
    }
};

// Recognisable bytes everywhere, with small Longs in the fields a roll works on (so the sums
// stay in range); after the roll every other byte is as it was.
struct CarryCase {
    FileLayout layout;
    std::vector<std::pair<size_t, size_t>> rolled;  // 1-based position, width
    std::function<std::string(LotFilesTest&, const std::string&)> rewrite;
};

TEST_F(LotFilesTest, RollsWriteBackEveryByteTheyDoNotOwn) {
    auto roll = [](auto& r) { RollChainRecord(r); };
    const std::vector<CarryCase> cases = {
        {kLotDataFile, {{13, 12}, {25, 204}},
         [](LotFilesTest& t, const std::string& b) { return t.RewriteThroughFile<LotRecord>(kLotDataFile, b, RollLotRecord); }},
        {kLotInfoFile, {{1, 84}},
         [](LotFilesTest& t, const std::string& b) { return t.RewriteThroughFile<LotInfoRecord>(kLotInfoFile, b, RollLotInfoRecord); }},
        {kRationChainFile, {{7, 36}},
         [&](LotFilesTest& t, const std::string& b) { return t.RewriteThroughFile<LotRationRecord>(kRationChainFile, b, roll); }},
        {kFeeChainFile, {{3, 12}},
         [&](LotFilesTest& t, const std::string& b) { return t.RewriteThroughFile<LotFeeRecord>(kFeeChainFile, b, roll); }},
        {kCreditChainFile, {{5, 24}},
         [&](LotFilesTest& t, const std::string& b) { return t.RewriteThroughFile<LotCreditRecord>(kCreditChainFile, b, roll); }},
        {kCommodityChainFile, {{3, 24}},
         [&](LotFilesTest& t, const std::string& b) { return t.RewriteThroughFile<LotCommodityRecord>(kCommodityChainFile, b, roll); }},
        {kCattleNoteChainFile, {{25, 36}},
         [&](LotFilesTest& t, const std::string& b) { return t.RewriteThroughFile<CattleNoteRecord>(kCattleNoteChainFile, b, roll); }},
    };
    for (const CarryCase& c : cases) {
        std::string bytes = Recognisable(static_cast<size_t>(c.layout.length));
        std::vector<bool> owned(bytes.size(), false);
        int32_t small = 1;
        for (auto [pos, width] : c.rolled) {
            for (size_t at = pos; at < pos + width; at += 4) bytes.replace(at - 1, 4, MKL(small++ * 100));
            for (size_t i = pos - 1; i < pos - 1 + width; ++i) owned[i] = true;
        }
        const std::string after = c.rewrite(*this, bytes);
        ASSERT_EQ(after.size(), bytes.size()) << c.layout.name;
        EXPECT_NE(after, bytes) << c.layout.name << ": the roll changed nothing";
        for (size_t i = 0; i < bytes.size(); ++i) {
            if (!owned[i]) {
                EXPECT_EQ(after[i], bytes[i]) << c.layout.name << " byte " << i + 1;
            }
        }
    }
}

TEST_F(LotFilesTest, AChainOnDiskWalksToItsEndAndIsCutAtALoopOrALimit) {
    // Records 1 to 5 of LOTRTN.DAT: the chain 3 -> 1 -> 4 -> 1 loops back; 5 -> 2 -> 0 ends.
    const std::vector<std::pair<int32_t, int32_t>> links = {{1, 4}, {2, 0}, {3, 1}, {4, 1}, {5, 2}};
    for (auto [n, next] : links) {
        LotRationRecord r;
        r.RationAmount[0] = 100 * n;
        r.ChainNext = next;
        r.ChainSelf = n;
        yard.WriteRecordBytes("LOTRTN.DAT", LotRationRecord::kLength, n, EncodeRecord(r));
    }
    LayoutFile file(folder(), kRationChainFile, kOpenRead);
    auto total_from = [&](int32_t head, int limit, ChainWalk& walk) {
        int32_t total = 0;
        walk = WalkRecords<LotRationRecord>(file, head, limit, [&](int32_t, const LotRationRecord& r) {
            total += r.RationAmount[0];
            return false;
        });
        return total;
    };
    ChainWalk walk;
    EXPECT_EQ(total_from(5, 100, walk), 700);
    EXPECT_EQ(walk.stop, ChainStop::End);
    EXPECT_EQ(total_from(3, 100, walk), 800);  // 3, 1, 4: record 1 counted once
    EXPECT_EQ(walk.stop, ChainStop::Loop);
    EXPECT_TRUE(walk.cut());
    EXPECT_EQ(total_from(3, 2, walk), 400);
    EXPECT_EQ(walk.stop, ChainStop::Limit);
    EXPECT_EQ(total_from(6, 100, walk), 0);  // a head beyond the file: an empty chain
    EXPECT_EQ(walk.stop, ChainStop::PastEnd);
}

TEST_F(LotFilesTest, APenMapNodeOfAnotherLotIsPassedOverAndItsLinkFollowed) {
    const std::vector<LotPenMapNode> nodes = {{7, 3, 40, 2, Nuls(6)}, {8, 4, 99, 3, Nuls(6)}, {7, 5, 60, 0, Nuls(6)}};
    for (size_t i = 0; i < nodes.size(); ++i)
        yard.WriteRecordBytes("LOTPMAP.DAT", LotPenMapNode::kLength, static_cast<int64_t>(i + 1), EncodeRecord(nodes[i]));
    LayoutFile file(folder(), kLotPenMapFile, kOpenRead);
    int head = 0;
    WalkRecords<LotPenMapNode>(file, 1, 100, [&](int32_t, const LotPenMapNode& node) {
        if (node.MapLot == 7) head += node.MapHead;
        return false;
    });
    EXPECT_EQ(head, 100);
}

TEST_F(LotFilesTest, TheLotListSkipsBlankAndNulSlotsInLotNumberOrder) {
    auto slot = [&](int n, const std::string& id) {
        LotListRecord r;
        r.LotId = id;
        yard.WriteRecordBytes("LOTLIST.DAT", LotListRecord::kLength, n, EncodeRecord(r));
    };
    slot(1, "A1");
    slot(2, "");  // 8 blanks
    slot(4, "B4");  // record 3 never written: NULs
    slot(5, "C5");  // the lot data count + 1 is still read
    slot(6, "D6");  // beyond it: not
    yard.WriteRecordBytes("LOTDATA.DAT", LotRecord::kLength, 4, std::string(LotRecord::kLength, '\0'));
    LayoutFile list(folder(), kLotListFile, kOpenDenyWriters);
    LayoutFile data(folder(), kLotDataFile, kOpenDenyWriters);
    std::vector<ListedLot> lots = ReadLotList(list, data.RecordCount());
    ASSERT_EQ(lots.size(), 3u);
    EXPECT_EQ(lots[0].number, 1);
    EXPECT_EQ(lots[0].id, "A1      ");
    EXPECT_EQ(lots[1].number, 4);
    EXPECT_EQ(lots[2].number, 5);
}

TEST_F(LotFilesTest, AMainBillingRecordOutsideTheWholeRecordsIsNone) {
    // Three whole records and a part-record of 200 bytes, which the record count takes as a
    // fourth record but a main billing record may not name.
    yard.WriteRecordBytes("LOTINFO.DAT", LotInfoRecord::kLength, 3, std::string(LotInfoRecord::kLength, '\0'));
    std::ofstream(folder() + "LOTINFO.DAT", std::ios::binary | std::ios::app) << std::string(200, 'x');
    LayoutFile info(folder(), kLotInfoFile, kOpenRead);
    ASSERT_EQ(info.RecordCount(), 4);
    const std::vector<std::pair<int32_t, int32_t>> cases = {{0, 0}, {-1, 0}, {1, 1}, {3, 3}, {4, 0}, {99, 0}};
    for (auto [stored, taken] : cases) EXPECT_EQ(ValidMainInfoRecord(stored, info), taken) << stored;
}

TEST_F(LotFilesTest, NewBillingRecordsGoToTheEndAndTheHeadOfTheLotsChain) {
    yard.Put(kLotInfoFile, 2, LotInfoRecord{});
    LayoutFile info(folder(), kLotInfoFile, kOpenDenyWriters);
    LotRecord lot;
    lot.OwnerAccount = 7;
    lot.MainInfoRecord = -4;  // not valid: the lot gets a new main record
    ASSERT_EQ(ValidMainInfoRecord(lot.MainInfoRecord, info), 0);
    EXPECT_EQ(AppendMainBillingRecord(info, lot), 3);
    EXPECT_EQ(lot.MainInfoRecord, 3);
    EXPECT_EQ(AppendPartnerBillingRecord(info, lot, 12, 21), 4);
    EXPECT_EQ(AppendPartnerBillingRecord(info, lot, 12, 22), 5);
    EXPECT_EQ(lot.PartialInfoHead, 5);

    const std::string main = Raw(kLotInfoFile.name, kLotInfoFile.length, 3);
    EXPECT_EQ(RawInteger(main, 149), 7);
    EXPECT_EQ(main.substr(0, 148), std::string(148, '\0'));
    EXPECT_EQ(main.substr(150), std::string(106, '\0'));  // InfoTail: 30 NULs
    std::vector<int16_t> partners;
    WalkRecords<LotInfoRecord>(info, lot.PartialInfoHead, 10, [&](int32_t, const LotInfoRecord& r) {
        EXPECT_EQ(r.InfoLot, 12);
        partners.push_back(r.InfoAccount);
        return false;
    });
    EXPECT_EQ(partners, (std::vector<int16_t>{22, 21}));
}

}  // namespace
}  // namespace corvane
