// The work files deleted at the start of a roll-forward (this system's names in the data folder
// only, never the current folder) and the checks a close makes before it writes anything.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "close_fixture.h"
#include "common/text/day_numbers.h"
#include "common/text/lenient_dates.h"
#include "common/text/text_helpers.h"
#include "periodclose_core/close/period_checks.h"
#include "periodclose_core/close/work_files.h"

namespace corvane::testing {
namespace {

// Creates the file, or empties an existing one, and writes one short line, so each name below is
// present as an ordinary file.
void Touch(const std::string& path) { std::ofstream(path) << "filler\r\n"; }
bool Exists(const std::string& path) { return std::filesystem::exists(path); }

// Works from a second empty folder so that a deletion done against the current folder instead of
// the data folder would show up as missing copies there.
TEST(DailyWorkFiles, OnlyThisSystemsNamesInTheDataFolder) {
    TempFolder data, current;
    const std::string here = std::filesystem::current_path().string();
    // Every name is touched through an absolute path, so the change of folder touches only what
    // relative names resolve to.
    ASSERT_EQ(chdir(current.path().c_str()), 0);
    // Deleted once the current road has run: three per-day kinds dated inside March, one in lower
    // case, and three TEMP files whose four characters are digits, also in either case.
    const std::vector<std::string> gone_current{"0301TFED.DAT", "0331feed.dat", "0315TEMP.DAT", "0302FPTS.DAT",
                                                "TEMP0101.DAT", "temp1234.dat"};
    // Kept on both roads: letters where the digits go, a day after the period's end, a kind the
    // deletion does not know, a data file, and five digits after TEMP.
    const std::vector<std::string> kept_always{"TEMPABCD.DAT", "0401TFED.DAT", "0301NOTE.DAT", "LOTDATA.DAT",
                                               "TEMP01011.DAT"};
    for (const auto& name : gone_current) Touch(data.path() + name);
    for (const auto& name : kept_always) Touch(data.path() + name);
    Touch(current.path() + "0301TFED.DAT");
    Touch(current.path() + "TEMP0101.DAT");

    // The older road leaves the six per-day kinds in place.
    EXPECT_EQ(DeleteDailyWorkFiles(data.path(), DayNumber("03-01-11"), DayNumber("03-31-11"), false), 3);
    for (const char* name : {"0301TFED.DAT", "0331feed.dat", "0302FPTS.DAT"}) EXPECT_TRUE(Exists(data.path() + name)) << name;
    for (const char* name : {"0315TEMP.DAT", "TEMP0101.DAT", "temp1234.dat"}) EXPECT_FALSE(Exists(data.path() + name)) << name;

    // The second call finds only the three per-day files left, so its count is 3, not 6.
    EXPECT_EQ(DeleteDailyWorkFiles(data.path(), DayNumber("03-01-11"), DayNumber("03-31-11"), true), 3);
    for (const auto& name : gone_current) EXPECT_FALSE(Exists(data.path() + name)) << name;
    for (const auto& name : kept_always) EXPECT_TRUE(Exists(data.path() + name)) << name;
    // The copies in the current folder share names with files the calls delete, yet they stay.
    EXPECT_TRUE(Exists(current.path() + "0301TFED.DAT"));
    EXPECT_TRUE(Exists(current.path() + "TEMP0101.DAT"));
    // Put back so later tests resolve relative paths as before.
    ASSERT_EQ(chdir(here.c_str()), 0);
}

// Start and end on one day: both bounds are inclusive, since all six kinds dated 03-15 go.
TEST(DailyWorkFiles, AOneDayPeriod) {
    TempFolder data;
    for (const char* name : {"0315TFED.DAT", "0315TFEE.DAT", "0315TPTD.DAT", "0315FPTD.DAT", "0315FPTS.DAT",
                             "0315FEED.DAT", "0316TFED.DAT", "0314FEED.DAT"})
        Touch(data.path() + name);
    // The files a day either side stay, so the bounds go no further than the period.
    EXPECT_EQ(DeleteDailyWorkFiles(data.path(), DayNumber("03-15-11"), DayNumber("03-15-11"), true), 6);
    EXPECT_TRUE(Exists(data.path() + "0316TFED.DAT"));
    EXPECT_TRUE(Exists(data.path() + "0314FEED.DAT"));
}

TEST(PeriodChecks, TheNewPeriodAgainstTheCalendarAndTheCurrentPeriod) {
    CloseYard yard;
    struct Case { const char* start; const char* end; PeriodCheck expected; };
    // The yard's current period ends 03-31-11, so a new start of 03-31-11 passes and 03-30-11 does
    // not.
    for (const Case& c : {Case{"04-01-11", "04-30-11", PeriodCheck::Ok},
                          Case{"03-31-11", "04-15-11", PeriodCheck::Ok},           // equal to the current end
                          Case{"03-30-11", "04-15-11", PeriodCheck::StartsTooEarly},
                          Case{"04-01-11", "04-01-11", PeriodCheck::Ok},
                          Case{"04-01-11", "03-31-11", PeriodCheck::EndNotValid},  // before the new start
                          Case{"04-01-11", "--", PeriodCheck::EndNotValid},        // an empty end box
                          Case{"04-01-11", "04-31-11", PeriodCheck::EndNotValid},  // no such day
                          Case{"04-01-11", "4-30-11", PeriodCheck::EndNotValid}}) {
        EXPECT_EQ(CheckNewPeriod(yard.folder(), c.start, c.end), c.expected) << c.start << " " << c.end;
    }
    // The box's date becomes the MM-DD-YY form, and an empty box becomes "--", the value the
    // fourth case feeds as an empty end.
    EXPECT_EQ(PeriodDateFromBox("04/30/2011"), "04-30-11");
    EXPECT_EQ(PeriodDateFromBox(""), "--");
}

TEST(PeriodChecks, ADayNotUpdatedRefusesTheClose) {
    // Each record holds a day's date followed by one flag byte, and is reached by that day's
    // number.
    const RecordPlace calendar{"CALENDAR.DAT", 9, Access::ReadWrite, Share::Default};
    struct Case { const char* name; std::string record; };
    for (const Case& c : {Case{"flag N", "03-17-11N"}, Case{"blank flag", "03-17-11 "},
                          Case{"another date", "03-18-11Y"}, Case{"NULs", std::string(9, '\0')}}) {
        SCOPED_TRACE(c.name);
        // A fresh yard for each case, so one spoiled record never carries into the next.
        CloseYard yard;
        WriteRecordBytes(yard.folder(), calendar, DayNumber("03-17-11"), c.record);
        const auto before = Snapshot(yard.folder());
        EXPECT_EQ(CheckNewPeriod(yard.folder(), "04-01-11", "04-30-11"), PeriodCheck::DaysNotUpdated);
        const CloseOutcome outcome = yard.Run(CloseRoad::Older);
        EXPECT_EQ(outcome.end, CloseEnd::Refused);
        EXPECT_EQ(outcome.message, "YOU CAN'T FORWARD BALANCE....SOME DAYS NOT UPDATED");
        // Compared exactly rather than through Differing: a refusal at this check leaves even the
        // audit trail untouched.
        EXPECT_EQ(Snapshot(yard.folder()), before);
    }
}

// A lot list entry that names another lot's record (the entry of lot 5 overwritten with lot 6's
// ID): both editions refuse on both roads before they write anything, naming the entry and
// both IDs. Blank entries, and lot records whose own ID is blank, are taken as the close takes
// them.
TEST(PeriodChecks, ALotListEntryNamingAnotherLotsRecordRefusesTheClose) {
    // A list entry is an 8-byte ID and a colon, and the lot record holds its ID in its first 8
    // bytes.
    const RecordPlace list{"LOTLIST.DAT", 9, Access::ReadWrite, Share::Default};
    const RecordPlace data{"LOTDATA.DAT", 512, Access::ReadWrite, Share::Default};
    for (bool quicken : {false, true}) {
        for (CloseRoad road : {CloseRoad::Current, CloseRoad::Older}) {
            SCOPED_TRACE(std::string(quicken ? "Quicken" : "ledger") + (road == CloseRoad::Current ? " YES" : " NO"));
            CloseYard yard;
            if (quicken) yard.UseQuickenEdition();
            const std::string lot5 = ReadRecordBytes(yard.folder(), data, 5).substr(0, 8);
            const std::string lot6 = ReadRecordBytes(yard.folder(), data, 6).substr(0, 8);
            ASSERT_NE(lot5, lot6);
            // Entry 5 now names lot 6, whose record sits at 6, so the entry and record 5 disagree.
            WriteRecordBytes(yard.folder(), list, 5, lot6 + ":");
            const auto before = Snapshot(yard.folder());
            const CloseOutcome outcome = yard.Run(road);
            EXPECT_EQ(outcome.end, CloseEnd::Refused);
            // The message trims both IDs, so padding never shows to the clerk.
            EXPECT_EQ(outcome.message, "Err....Lot list entry 5 (LOTLIST.DAT) names lot " + TrimBoth(lot6) +
                                           ", but lot record 5 (LOTDATA.DAT) is lot " + TrimBoth(lot5) +
                                           "....Nothing was written. Have the lot list repaired, then close the "
                                           "period again !!");
            EXPECT_EQ(Snapshot(yard.folder()), before);
        }
    }

    // An untouched yard has no mismatch, which is the baseline for the edits below.
    CloseYard yard;
    EXPECT_EQ(LotListMismatch(yard.folder()), "");
    // Entries of spaces or of NULs are skipped even though records 5 and 6 still hold IDs.
    WriteRecordBytes(yard.folder(), list, 5, std::string(8, ' ') + ":");
    WriteRecordBytes(yard.folder(), list, 6, std::string(8, '\0') + ":");
    std::string record7 = ReadRecordBytes(yard.folder(), data, 7);
    record7.replace(0, 8, std::string(8, ' '));
    WriteRecordBytes(yard.folder(), data, 7, record7);  // a lot record with a blank ID under its entry
    std::string record8 = ReadRecordBytes(yard.folder(), data, 8);
    // The record pads its ID with NULs where the entry at 644 pads with spaces; the two still
    // match.
    record8.replace(0, 8, std::string("L8") + std::string(6, '\0'));
    WriteRecordBytes(yard.folder(), data, 8, record8);  // NULs where the entry has blanks
    WriteRecordBytes(yard.folder(), list, 8, "L8      :");
    // None of these edits counts as a mismatch.
    EXPECT_EQ(LotListMismatch(yard.folder()), "");
}

}  // namespace
}  // namespace corvane::testing
