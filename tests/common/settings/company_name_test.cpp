/*
 * Checks that company names are scrambled by XOR with a 44-character key, one key character per
 * name character over the first 30 only, so scrambling twice restores the name; a value in the
 * key's environment variable replaces the built-in key, padded with blanks to 44.
 */
#include "common/settings/company_name.h"

#include <gtest/gtest.h>
#include <stdlib.h>

namespace corvane {
namespace {

TEST(CompanyName, ScramblesTheFirstThirtyCharactersWithTheKey) {
    unsetenv(kCompanyKeyVariable);
    const std::string key = CompanyNameKey();
    ASSERT_EQ(key.size(), 44u);
    const std::string name = "HIGH PLAINS CATTLE FEEDERS    ";
    const std::string stored = ScrambleCompanyName(name);
    ASSERT_EQ(stored.size(), 30u);
    for (size_t i = 0; i < 30; ++i) EXPECT_EQ(stored[i], static_cast<char>(name[i] ^ key[i])) << i;
    EXPECT_EQ(ScrambleCompanyName(stored), name);
    EXPECT_EQ(ScrambleCompanyName(name + "TAIL").substr(30), "TAIL");
}

TEST(CompanyName, TheSettingReplacesTheKey) {
    setenv(kCompanyKeyVariable, "AAAA", 1);
    EXPECT_EQ(CompanyNameKey(), "AAAA" + std::string(40, ' '));
    // Worked through the padded key: 'A'^'A' is 0, 'B'^'A' is 3, and each blank XOR 'A' is 0x61.
    EXPECT_EQ(ScrambleCompanyName("AB  "), std::string("\0\x03\x61\x61", 4));
    // An empty setting falls back to the built-in key rather than to 44 blanks.
    setenv(kCompanyKeyVariable, "", 1);
    EXPECT_EQ(CompanyNameKey().substr(0, 7), "Corvane");
    unsetenv(kCompanyKeyVariable);
}

}  // namespace
}  // namespace corvane
