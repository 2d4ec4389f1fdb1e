// A journal's stamp as another program's look reads it: whether its writer runs, how many commits
// it has made and whether one is under way, through every change a writer makes of it (the count
// going round too); a writer of an earlier version that stamps nothing; a lock test the system
// refuses, which tells nothing.
#include <fcntl.h>
#include <unistd.h>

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

}  // namespace
}  // namespace corvane
