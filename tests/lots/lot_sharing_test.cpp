// The openings of the lot side between two programs: a roll-forward's opens keep other writers
// out and let readers in; the plain and read-only opens keep no one out; and an open that would
// deny writers is refused while another program writes.
#include <gtest/gtest.h>

#include "common/yard_fixture.h"
#include "lots/lot_files.h"
#include "platform/files/other_program.h"
#include "support/raised_error.h"

namespace corvane {
namespace {

using testing::OtherProgram;
using testing::RaisedError;

class LotSharing : public YardTest {};

TEST_F(LotSharing, EachOpeningLetsInWhatItsClauseAllows) {
    const struct {
        const char* name;
        Opening opening;
        bool others_may_write;
    } cases[] = {
        {"deny writers", kOpenDenyWriters, false},
        {"read only", kOpenRead, true},
        {"read, deny writers", kOpenReadDenyWriters, false},
        {"plain", kOpenPlain, true},
    };
    yard.Put(kLotInfoFile, 1, LotInfoRecord{});
    const std::string path = folder() + kLotInfoFile.name;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LayoutFile held(folder(), kLotInfoFile, c.opening);
        OtherProgram other;
        EXPECT_EQ(other.Open(path, kLotInfoFile.length, Access::Read, Share::Default, kRefuseAtOnce), 0);
        EXPECT_EQ(other.Open(path, kLotInfoFile.length, Access::ReadWrite, Share::Default, kRefuseAtOnce),
                  c.others_may_write ? 0 : 70);
    }
    // Another program writing: a roll-forward's open is refused, a reader's is not.
    OtherProgram writer;
    ASSERT_EQ(writer.Open(path, kLotInfoFile.length, Access::ReadWrite, Share::Default), 0);
    EXPECT_EQ(RaisedError([&] { LayoutFile f(folder(), kLotInfoFile, kOpenDenyWriters); }), 70);
    EXPECT_EQ(RaisedError([&] { LayoutFile f(folder(), kLotInfoFile, kOpenRead); }), 0);
}

}  // namespace
}  // namespace corvane
