// A journal's stamp as another program's look reads it: whether its writer runs, how many commits
// it has made and whether one is under way, through every change a writer makes of it (the count
// going round too); a writer of an earlier version that stamps nothing; a lock test the system
// refuses, which tells nothing; the file marks beside the stamp, and which commits a mark may be of.
#include <fcntl.h>
#include <unistd.h>

#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/files/file_calls.h"
#include "platform/files/journal_files/journal_locks.h"
#include "platform/files/journal_files/journal_stamp.h"
#include "platform/files/temp_folder.h"

namespace corvane {
namespace {

using Writer = JournalStamp::Writer;

// A journal file opened twice: the writer's open and another program's (locks of one open file
// description never conflict with it, those of another do, in one process as in two).
struct TwoOpens {
    testing::TempFolder dir;
    std::string path = dir.path() + "CORVANE-1-2.JNL";
    Descriptor writer{::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644)};
    Descriptor reader{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
};

TEST(JournalStamp, ReadsWhatTheWriterSetsThroughEveryChange) {
    TwoOpens j;
    ASSERT_GE(j.reader.get(), 0);
    EXPECT_EQ(ReadJournalStamp(j.reader.get()).writer, Writer::Gone);

    const JournalStamp steps[] = {
        {Writer::Stamped, 0, false},
        {Writer::Stamped, 1, true},
        {Writer::Stamped, 1, false},
        {Writer::Stamped, 2, true},
        {Writer::Stamped, 2, false},
        {Writer::Stamped, kStampedCommits - 1, false},
        {Writer::Stamped, 0, true},  // the count goes round
        {Writer::Stamped, 0, false},
    };
    ASSERT_TRUE(LockByte(j.writer.get(), kJournalWriterByte));
    JournalStamp held;
    for (const JournalStamp& to : steps) {
        ASSERT_TRUE(SetJournalStamp(j.writer.get(), held, to));
        held = to;
        EXPECT_EQ(ReadJournalStamp(j.reader.get()), to) << to.commits << (to.committing ? " under way" : "");
    }
    // The writer gone: its locks go with its open.
    ::close(j.writer.release());
    EXPECT_EQ(ReadJournalStamp(j.reader.get()).writer, Writer::Gone);
}

TEST(JournalStamp, AnEarlierVersionsWriterRunsUnstamped) {
    TwoOpens j;
    ASSERT_TRUE(LockByte(j.writer.get(), kJournalWriterByte));
    EXPECT_EQ(ReadJournalStamp(j.reader.get()).writer, Writer::Unstamped);
}

TEST(JournalStamp, ALockTestTheSystemRefusesTellsNothing) {
    TwoOpens j;
    ASSERT_TRUE(LockByte(j.writer.get(), kJournalWriterByte));
    // A descriptor the system takes no lock test on (opened for its path alone).
    Descriptor path_only(::open(j.path.c_str(), O_PATH | O_CLOEXEC));
    EXPECT_EQ(ReadJournalStamp(path_only.get()).writer, Writer::Unknown);
    EXPECT_EQ(WhoHolds(path_only.get(), kJournalWriterByte), ByteHolder::Unknown);
    EXPECT_TRUE(OtherHolds(path_only.get(), kJournalWriterByte)) << "a byte that cannot be tested counts as held";
}

TEST(JournalStamp, FileMarksSayWhichCommitLastWroteAFile) {
    TwoOpens j;
    ASSERT_TRUE(LockByte(j.writer.get(), kJournalWriterByte));
    ASSERT_TRUE(SetJournalStamp(j.writer.get(), {}, {Writer::Stamped, 0, false}));
    EXPECT_FALSE(KeepsFileMarks(j.reader.get())) << "a writer that stamps and marks nothing (an earlier version)";
    ASSERT_TRUE(KeepFileMarks(j.writer.get()));
    EXPECT_TRUE(KeepsFileMarks(j.reader.get()));

    const uint32_t lots = FileMarkSlot("LOTINFO.DAT");
    EXPECT_EQ(FileMarkSlot("lotinfo.dat"), lots) << "names are matched without regard to case";
    const uint32_t vendors = FileMarkSlot("VENDOR.DAT");
    ASSERT_NE(vendors, lots);
    std::optional<uint32_t> mark = 99;
    ASSERT_TRUE(ReadFileMark(j.reader.get(), lots, mark));
    EXPECT_EQ(mark, std::nullopt) << "no commit wrote it";

    // Commits 1, 2 and 3 write the lots, the vendors and the lots again; then the count goes round.
    std::optional<uint32_t> held;
    for (const uint32_t commit : {1u, 3u, kStampedCommits - 1, 0u}) {
        ASSERT_TRUE(SetFileMark(j.writer.get(), lots, held, commit));
        held = commit;
        ASSERT_TRUE(ReadFileMark(j.reader.get(), lots, mark));
        EXPECT_EQ(mark, commit);
        if (commit == 1) {
            ASSERT_TRUE(SetFileMark(j.writer.get(), vendors, std::nullopt, 2));
            ASSERT_TRUE(ReadFileMark(j.reader.get(), vendors, mark));
            EXPECT_EQ(mark, 2u);
            ASSERT_TRUE(ReadFileMark(j.reader.get(), lots, mark));
            EXPECT_EQ(mark, 1u) << "a mark of one file leaves another's as it was";
        }
    }
    // Neither the stamp nor the word that marks are kept merges with a mark.
    EXPECT_EQ(ReadJournalStamp(j.reader.get()), (JournalStamp{Writer::Stamped, 0, false}));
    EXPECT_TRUE(KeepsFileMarks(j.reader.get()));
    ::close(j.writer.release());
    EXPECT_FALSE(KeepsFileMarks(j.reader.get()));
    ASSERT_TRUE(ReadFileMark(j.reader.get(), lots, mark));
    EXPECT_EQ(mark, std::nullopt) << "the marks go with the writer";
}

TEST(JournalStamp, AMarkFromBeforeTheFirstCommitLookedForIsOfAnEndedOne) {
    struct Case {
        uint32_t mark, first;
        bool from;
    };
    const Case cases[] = {
        {5, 5, true},                          // the first commit itself
        {9, 5, true},                          // a later one (or one begun since the look: it may hide one)
        {4, 5, false},                         // ended before
        {0, 5, false},
        {kStampedCommits - 1, 1, false},       // before, the count gone round
        {2, kStampedCommits - 3, true},        // after, the count gone round
        {kStampedCommits - 4, kStampedCommits - 3, false},
    };
    for (const Case& c : cases) EXPECT_EQ(MarkFrom(c.mark, c.first), c.from) << c.mark << " from " << c.first;
}

}  // namespace
}  // namespace corvane
