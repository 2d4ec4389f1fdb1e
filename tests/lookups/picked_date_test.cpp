// The picked-date buffer as the asking buttons take from it.
#include <gtest/gtest.h>

#include "lookups/picked_date.h"

namespace corvane {
namespace {

TEST(PickedDateTest, TakeTreatsNulsAsBlanksAndEmptiesTheBufferOnlyOfADate) {
    PickedDate picked;
    EXPECT_EQ(picked.Take(), std::nullopt);  // 10 NULs: nothing picked
    EXPECT_EQ(picked.Text(), std::string(10, ' '));
    picked.Set(std::string("7-04-2011") + '\0');  // a NUL left behind the date
    EXPECT_EQ(picked.Take(), "7-04-2011 ");
    EXPECT_EQ(picked.Text(), std::string(10, ' '));
    picked.Store(1, 2, 999);  // short years are padded, never shifted
    EXPECT_EQ(picked.Text(), "1-02-999  ");
}

}  // namespace
}  // namespace corvane
