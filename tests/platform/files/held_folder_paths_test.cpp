// A path that lies in a held folder reaches it through the folder's descriptor however it is
// spelled after the folder's name (repeated separators, "./" parts), and the rest of the path
// handed beside that descriptor is never an absolute name, which the system would take from the
// machine's root. A path that lies in no held folder is reached as it is.
#include <fcntl.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/files/folder_paths.h"
#include "platform/files/held_folders.h"
#include "platform/files/temp_folder.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

TEST(HeldFolderPaths, EverySpellingOfAPathInAHeldFolderReachesItThroughItsDescriptor) {
    TempFolder root;
    const std::string base = root.path();  // ends in "/"
    const std::string yard = base + "yard/";
    fs::create_directories(yard + "LEDGER");
    const HeldFolder held_yard(yard, OpenFolderAt(yard));
    const HeldFolder held_ledger(yard + "LEDGER/", OpenFolderAt(yard + "LEDGER/"));
    ASSERT_GE(held_yard.fd(), 0);
    ASSERT_GE(held_ledger.fd(), 0);
    enum class In { Yard, Ledger, Neither };
    struct Case {
        std::string path;
        In in;
        std::string rest;  // the name beside the folder's descriptor; the path itself for Neither
    } cases[] = {
        {yard + "VENDOR.DAT", In::Yard, "VENDOR.DAT"},
        {yard, In::Yard, "."},
        {base + "yard", In::Yard, "."},
        {yard + "/VENDOR.DAT", In::Yard, "VENDOR.DAT"},
        {yard + "./VENDOR.DAT", In::Yard, "VENDOR.DAT"},
        {yard + ".//./VENDOR.DAT", In::Yard, "VENDOR.DAT"},
        {base + "/yard//VENDOR.DAT", In::Yard, "VENDOR.DAT"},
        {yard + "LEDGER/GENJRNL.DAT", In::Ledger, "GENJRNL.DAT"},
        {yard + "/LEDGER/", In::Ledger, "."},
        {yard + "//LEDGER//GENJRNL.DAT", In::Ledger, "GENJRNL.DAT"},
        {yard + "./LEDGER/./GENJRNL.DAT", In::Ledger, "GENJRNL.DAT"},
        {yard + "LEDGERS/X.DAT", In::Yard, "LEDGERS/X.DAT"},
        {yard + "SUB//X.DAT", In::Yard, "SUB//X.DAT"},
        {base + "yardX/VENDOR.DAT", In::Neither, base + "yardX/VENDOR.DAT"},
        {"yard/VENDOR.DAT", In::Neither, "yard/VENDOR.DAT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const FolderPlace place = PlaceOf(c.path);
        const int dir = c.in == In::Yard ? held_yard.fd() : c.in == In::Ledger ? held_ledger.fd() : AT_FDCWD;
        EXPECT_EQ(place.dir, dir);
        EXPECT_EQ(place.name, c.rest);
    }
}

TEST(HeldFolderPaths, APathWithoutItsEmptyParts) {
    struct Case {
        const char* path;
        const char* kept;
    } cases[] = {
        {"/yard/LEDGER/", "/yard/LEDGER/"}, {"/yard//LEDGER/", "/yard/LEDGER/"}, {"//yard///LEDGER", "/yard/LEDGER"},
        {"/yard/./LEDGER/.", "/yard/LEDGER/"}, {"/yard/../gl/", "/yard/../gl/"},   {"./yard/", "yard/"},
        {"/", "/"},                           {"//", "/"},                       {".", "./"},
        {"/yard/.hidden/", "/yard/.hidden/"},
    };
    for (const Case& c : cases) EXPECT_EQ(WithoutEmptyParts(c.path), c.kept) << c.path;
}

}  // namespace
}  // namespace corvane
