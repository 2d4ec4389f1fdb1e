// Reading records a block at a time gives exactly what reading them one by one gives.
#include <gtest/gtest.h>

#include "lookups/record_blocks.h"
#include "support/raised_error.h"
#include "support/temp_folder.h"

namespace corvane {
namespace {

TEST(RecordBlocksTest, ReadsEachRecordAsARecordByRecordReadDoes) {
    TempFolder dir;
    const std::string path = dir.path() + "VENDLIST.DAT";
    {
        RecordFile file(path, 9, Access::Write, Share::Default);
        for (int r = 1; r <= 7; ++r) file.Put(r, "SLOT" + std::to_string(r) + "   :");
    }
    RecordFile one_by_one(path, 9, Access::Read, Share::Default);
    RecordBlocks blocks(9, 3);
    blocks.Open(path, Access::Read, Share::Default);
    // Across block boundaries, out of order, in the last short block and past the end (NULs).
    for (int64_t r : {5, 1, 3, 4, 7, 8, 10, 2}) {
        SCOPED_TRACE(r);
        EXPECT_EQ(blocks.Get(r), one_by_one.Get(r));
    }
    EXPECT_EQ(blocks.Get(9), std::string(9, '\0'));
    EXPECT_EQ(testing::RaisedError([&] { blocks.Get(0); }), err::BadRecordNumber);
    blocks.Close();
    EXPECT_EQ(testing::RaisedError([&] { blocks.Get(1); }), err::BadFileNumber);
    EXPECT_EQ(testing::RaisedError([&] { blocks.Open(dir.path() + "MISSING.DAT", Access::Read, Share::Default); }),
              err::FileNotFound);
}

}  // namespace
}  // namespace corvane
