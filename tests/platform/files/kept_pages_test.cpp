// The pages a program keeps of a file while its opens lock other programs' writes out: reads
// served from them follow the program's own writes, cuts and growth through any open of the
// file, and stop being served once no open locks writers out any more.
#include <fcntl.h>
#include <unistd.h>

#include <string>

#include <gtest/gtest.h>

#include "platform/files/record_file.h"
#include "platform/files/temp_folder.h"

namespace corvane {
namespace {

using testing::TempFolder;

constexpr int kLength = 100;
constexpr int kRecords = 300;  // several pages and more than one run of them

std::string Record(char c, int n) {
    std::string r = std::string(1, c) + std::to_string(n);
    r.resize(kLength, ' ');
    return r;
}

void MakeFile(const std::string& path) {
    RecordFile file(path, kLength, Access::ReadWrite, Share::Shared);
    for (int r = 1; r <= kRecords; ++r) file.Put(r, Record('A', r));
}

// Changes bytes on disk behind the program's back, as nothing but a tool that ignores the
// share modes could while writers are locked out.
void WriteBehind(const std::string& path, int record, const std::string& bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(record - 1) * kLength),
              static_cast<ssize_t>(bytes.size()));
    ::close(fd);
}

TEST(KeptPages, ReadsFollowTheProgramsOwnWritesCutsAndGrowth) {
    TempFolder dir;
    const std::string path = dir.path() + "LOTS.DAT";
    MakeFile(path);
    RecordFile reader(path, kLength, Access::Read, Share::LockWrite);
    EXPECT_EQ(reader.Get(7), Record('A', 7));
    EXPECT_EQ(reader.Get(kRecords), Record('A', kRecords));

    // Another open of the program writes, cuts and grows the file: the reader sees it all.
    RecordFile writer(path, kLength, Access::ReadWrite, Share::Default);
    writer.Put(7, Record('B', 7));
    EXPECT_EQ(reader.Get(7), Record('B', 7));
    writer.Truncate(50);
    EXPECT_EQ(reader.RecordCount(), 50);
    EXPECT_EQ(reader.Get(60), std::string(kLength, '\0'));
    writer.Put(80, Record('C', 80));
    EXPECT_EQ(reader.RecordCount(), 80);
    EXPECT_EQ(reader.Get(60), std::string(kLength, '\0'));  // cut away, then grown over: NULs
    EXPECT_EQ(reader.Get(80), Record('C', 80));
    writer.Append(std::string(kLength, 'D'));
    EXPECT_EQ(reader.Get(81), std::string(kLength, 'D'));
    EXPECT_EQ(reader.ReadAll().size(), 81u * kLength);
}

TEST(KeptPages, AreReadFromTheDiskOnceNoOpenLocksWritersOut) {
    TempFolder dir;
    const std::string path = dir.path() + "LOTS.DAT";
    MakeFile(path);
    RecordFile plain(path, kLength, Access::Read, Share::Default);
    {
        RecordFile locking(path, kLength, Access::Read, Share::LockWrite);
        EXPECT_EQ(locking.Get(3), Record('A', 3));
        WriteBehind(path, 3, Record('X', 3));
        EXPECT_EQ(plain.Get(3), Record('A', 3));  // served from the pages kept
    }
    // Other programs may write the file now: every read goes to the disk.
    EXPECT_EQ(plain.Get(3), Record('X', 3));
    WriteBehind(path, 4, Record('Y', 4));
    EXPECT_EQ(plain.Get(4), Record('Y', 4));
}

}  // namespace
}  // namespace corvane
