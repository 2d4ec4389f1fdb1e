#pragma once
// A data folder taken from under a program whose screen is open, the ways a clerk's office takes
// one: a share let go (a bind mount unmounted lazily, leaving its empty mount point), the folder
// renamed away, or renamed away with an empty folder put at its path; and put back. The tests run
// in a mount namespace of their own (FolderAwayTest), so that their mounts go with their process.
#include <sys/mount.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "faults/ledger_site.h"
#include "support/folder_bytes.h"

namespace corvane::faults {

// How the data folder leaves its path, what the clerk is told of it after its path, and what the
// box says to do before the press again: each of these can come back, and the same press then
// works. The share here is a folder of the same disk, so the mount point it leaves is a folder of
// that disk, told apart by the mount the program held being gone from the tree of mounts.
struct Absence {
    const char* name;
    enum class Kind { ShareLetGo, Renamed, EmptyFolderInItsPlace } kind;
    const char* told;
    const char* todo;
};
constexpr const char* kPutBackTodo = "Put the folder back at that path, or have its share mounted there again";
const Absence kAbsences[] = {
    {"a share let go", Absence::Kind::ShareLetGo,
     " this program was started in is not at that path any more: its share was let go (the folder there now is the "
     "mount point it leaves)",
     "Have its share mounted there again"},
    {"renamed away", Absence::Kind::Renamed,
     " this program was started in is not there: a share no longer mounted, or a folder moved, renamed or removed",
     kPutBackTodo},
    {"an empty folder in its place", Absence::Kind::EmptyFolderInItsPlace,
     " this program was started in is not at that path any more: the folder there now is another one, which holds no "
     "yard (an empty folder or a mount point put in its place)",
     kPutBackTodo},
};

// The site's data folder as the program is started on it, and its comings and goings. A share is
// the yard bind-mounted at share/; otherwise the program works on the yard itself.
class YardAway {
public:
    YardAway(const Site& site, const Absence& absence) : site_(site), absence_(absence) {
        if (absence_.kind == Absence::Kind::ShareLetGo) {
            std::filesystem::create_directory(Folder());
            mounted_ = ::mount(site_.yard().c_str(), Folder().c_str(), nullptr, MS_BIND, nullptr) == 0;
            EXPECT_TRUE(mounted_) << "the share could not be mounted";
        }
    }
    ~YardAway() {
        if (mounted_) ::umount2(Folder().c_str(), MNT_DETACH);
    }
    YardAway(const YardAway&) = delete;
    YardAway& operator=(const YardAway&) = delete;

    // The folder the program is started on.
    std::string Folder() const {
        return absence_.kind == Absence::Kind::ShareLetGo ? site_.root + "share/" : site_.yard();
    }
    // Where the data is while it is away.
    std::string Data() const {
        return absence_.kind == Absence::Kind::ShareLetGo ? site_.yard() : site_.root + "away/";
    }

    void TakeAway() {
        switch (absence_.kind) {
            case Absence::Kind::ShareLetGo:
                // Let go lazily, as a share is when a clerk's program may still hold something there.
                ASSERT_EQ(::umount2(Folder().c_str(), MNT_DETACH), 0);
                mounted_ = false;
                break;
            case Absence::Kind::Renamed: std::filesystem::rename(site_.yard(), Data()); break;
            case Absence::Kind::EmptyFolderInItsPlace:
                std::filesystem::rename(site_.yard(), Data());
                std::filesystem::create_directory(site_.yard());
                break;
        }
    }
    void PutBack() {
        switch (absence_.kind) {
            case Absence::Kind::ShareLetGo:
                mounted_ = ::mount(site_.yard().c_str(), Folder().c_str(), nullptr, MS_BIND, nullptr) == 0;
                ASSERT_TRUE(mounted_) << "the share could not be mounted again";
                break;
            case Absence::Kind::Renamed: std::filesystem::rename(Data(), site_.yard()); break;
            case Absence::Kind::EmptyFolderInItsPlace:
                std::filesystem::remove(site_.yard());
                std::filesystem::rename(Data(), site_.yard());
                break;
        }
    }
    // Nothing was made at the data folder's path meanwhile: nothing is there, or the folder there
    // is empty.
    void ExpectNothingMadeAtThePath() const {
        if (absence_.kind == Absence::Kind::Renamed)
            EXPECT_FALSE(std::filesystem::exists(Folder())) << "the program made its folder again";
        else
            EXPECT_TRUE(std::filesystem::is_directory(Folder()) && std::filesystem::is_empty(Folder()))
                << "the program made files at the path";
    }

private:
    const Site& site_;
    const Absence& absence_;
    bool mounted_ = false;
};

// The script of the work up to (not including) its line `press`, the last such line, and the rest
// after that line.
struct Split {
    std::string walk, rest;
};
inline Split SplitAt(const Work& work, const std::string& press) {
    const std::string script = testing::ReadBytes(ScriptOf(work));
    const size_t at = script.rfind("\n" + press + "\n");
    EXPECT_NE(at, std::string::npos) << press;
    if (at == std::string::npos) return {};
    return {script.substr(0, at + 1), script.substr(at + press.size() + 2)};
}

class FolderAwayTest : public OnYards {
protected:
    void SetUp() override {
        OnYards::SetUp();
        ASSERT_TRUE(MountsOfItsOwn());
    }
};

}  // namespace corvane::faults
