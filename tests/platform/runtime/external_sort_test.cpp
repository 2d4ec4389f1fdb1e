/*
 * Checks ExternalSort::Sort, which reorders a vector of byte strings in place. Empty strings come
 * first. The rest compare byte by byte as unsigned values, so embedded NUL bytes count and bytes
 * from 0x80 up sort after 0x7f.
 */
#include "platform/runtime/external_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace corvane {
namespace {

// Builds a key from an eight-character ticket and a binary tail, which may hold NUL bytes.
std::string Key(const char* ticket, const std::string& tail) { return std::string(ticket) + tail; }

TEST(ExternalSort, EmptyElementsFirstThenKeysByteByByte) {
    ExternalSort sorter;
    std::vector<std::string> all_empty(5);
    sorter.Sort(all_empty);
    EXPECT_EQ(all_empty, std::vector<std::string>(5));

    std::vector<std::string> keys = {
        "",
        Key("00000012", std::string("\x01\x00\x00\x00", 4)),
        "",
        Key("00000003", std::string("\x09\x00\x00\x00", 4)),
        Key("VEND0001", std::string("\x00\xff", 2)),
        Key("VEND0001", std::string("\x00\x80", 2)),
        Key("VEND0001", std::string("\x00\x00", 2)),
        Key("VEND0001", std::string("\x00\x7f", 2)),
        "",
    };
    // The ticket part decides first: 00000003 precedes 00000012 at the seventh byte, whatever
    // their tails hold.
    sorter.Sort(keys);
    const std::vector<std::string> expected = {
        "",
        "",
        "",
        Key("00000003", std::string("\x09\x00\x00\x00", 4)),
        Key("00000012", std::string("\x01\x00\x00\x00", 4)),
        Key("VEND0001", std::string("\x00\x00", 2)),
        Key("VEND0001", std::string("\x00\x7f", 2)),
        Key("VEND0001", std::string("\x00\x80", 2)),
        Key("VEND0001", std::string("\x00\xff", 2)),
    };
    EXPECT_EQ(keys, expected);
}

TEST(ExternalSort, WholeReportArrayKeysFillTheHighestIndexes) {
    std::vector<std::string> keys(15001);
    // 7919 shares no factor with 14000, so (i * 7919) % 14000 visits every ticket number from 0 to
    // 13999 exactly once, in scrambled order.
    for (int i = 0; i < 14000; ++i) {
        char ticket[9];
        std::snprintf(ticket, sizeof ticket, "%08d", (i * 7919) % 14000);
        keys[1 + i] = ticket;
    }
    ExternalSort().Sort(keys);
    // Slot 0 and the 1000 unfilled slots 14001 to 15000 give 1001 empty strings at indexes 0 to
    // 1000. That pushes the 14000 tickets to indexes 1001 through 15000.
    EXPECT_EQ(keys[0], "");
    EXPECT_EQ(keys[1000], "");
    EXPECT_EQ(keys[1001], "00000000");
    EXPECT_EQ(keys[15000], "00013999");
    EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
}

}  // namespace
}  // namespace corvane
