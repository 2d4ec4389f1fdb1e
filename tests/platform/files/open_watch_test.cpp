// The watch a program's start keeps over its first forms' loads: every way a file is opened to be
// read is told, by the name it is opened by, and a watch that raises keeps the file from being
// opened at all.
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/files/open_watch.h"
#include "platform/files/record_file.h"
#include "platform/files/shared_file.h"
#include "platform/files/temp_folder.h"
#include "platform/files/text_file.h"

namespace corvane {
namespace {

using testing::TempFolder;

TEST(OpenWatch, EveryOpenIsToldByItsNameBeforeItIsOpened) {
    TempFolder dir;
    std::ofstream(dir / "DATES.DAT") << "0401201104302011";
    std::ofstream(dir / "Notes.txt") << "a line\r\n";
    std::vector<std::string> outer, inner;
    {
        const OpenWatch outer_watch([&](const std::string& path) { outer.push_back(path); });
        // A record file named in another case, and an open served by one this program holds.
        RecordFile held(dir / "dates.dat", 16, Access::Read, Share::LockWrite);
        held.ServeOpens(dir / "dates.dat");
        {
            const OpenWatch inner_watch([&](const std::string& path) { inner.push_back(path); });
            RecordFile served(dir / "dates.dat", 16, Access::Read, Share::Shared);
            EXPECT_EQ(served.Get(1), "0401201104302011");
            EXPECT_EQ(ReadTextLines(dir / "NOTES.TXT"), std::vector<std::string>{"a line"});
        }
        RecordFile after(dir / "DATES.DAT", 16, Access::Read, Share::Shared);
    }
    RecordFile unwatched(dir / "DATES.DAT", 16, Access::Read, Share::Shared);
    const std::vector<std::string> both{dir / "DATES.DAT", dir / "Notes.txt"};
    EXPECT_EQ(inner, both);
    EXPECT_EQ(outer, (std::vector<std::string>{dir / "DATES.DAT", dir / "DATES.DAT", dir / "Notes.txt",
                                               dir / "DATES.DAT"}));
}

// A watch that refuses the file: nothing of it is opened, so nothing is held or left open.
TEST(OpenWatch, AFileTheWatchRefusesIsNeverOpened) {
    TempFolder dir;
    std::ofstream(dir / "DATES.DAT") << "0401201104302011";
    const int open_before = SharedFileCount();
    const OpenWatch watch([](const std::string& path) { throw std::runtime_error("refused " + path); });
    EXPECT_THROW(RecordFile(dir / "DATES.DAT", 16, Access::ReadWrite, Share::LockReadWrite), std::runtime_error);
    EXPECT_THROW(ReadTextFile(dir / "DATES.DAT"), std::runtime_error);
    EXPECT_EQ(SharedFileCount(), open_before);
    EXPECT_THROW(RecordFile(dir / "NEW.DAT", 16, Access::ReadWrite, Share::Shared), std::runtime_error);
    EXPECT_FALSE(std::ifstream(dir / "NEW.DAT").good()) << "a file the refused open would have made";
}

}  // namespace
}  // namespace corvane
