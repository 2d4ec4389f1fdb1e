// DATEMAST.DAT: processing date and current period, as stored.
#include <gtest/gtest.h>

#include "common/settings/date_master.h"
#include "common/yard_fixture.h"

namespace corvane {
namespace {

class DateMasterTest : public YardTest {};

// The three dates come back as the eight characters stored, with no parsing or reformatting.
TEST_F(DateMasterTest, ReadsTheThreeDatesAsStored) {
    yard.Dates("03-17-11", "03-01-11", "03-31-11");
    DateMaster dates = ReadDateMaster(folder(), Access::Read, Share::Shared);
    EXPECT_EQ(dates.processing, "03-17-11");
    EXPECT_EQ(dates.period_start, "03-01-11");
    EXPECT_EQ(dates.period_end, "03-31-11");
}

// Called without access and share, the read creates a missing DATEMAST.DAT, its never-written
// bytes read as NULs, and it closes the file again, leaving no file open.
TEST_F(DateMasterTest, WithoutAnAccessClauseAMissingFileIsCreatedAndReadsAsNuls) {
    DateMaster dates = ReadDateMaster(folder());
    EXPECT_EQ(dates.processing, std::string(8, '\0'));
    EXPECT_EQ(dates.period_end, std::string(8, '\0'));
    EXPECT_EQ(OpenFileCount(), 0);
}

}  // namespace
}  // namespace corvane
