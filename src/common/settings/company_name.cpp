#include "common/settings/company_name.h"

#include <cstdlib>
#include <string_view>

#include "common/text/text_helpers.h"
#include "platform/files/record_file.h"

namespace corvane {
namespace {
constexpr std::string_view kBuiltInKey = "Corvane yard office: company line key 1.0 #7";
static_assert(kBuiltInKey.size() == 44);
constexpr size_t kScrambledWidth = 30;
}  // namespace

std::string CompanyNameKey() {
    const char* setting = std::getenv(kCompanyKeyVariable);
    if (setting == nullptr || *setting == '\0') return std::string(kBuiltInKey);
    std::string key(setting);
    // A shorter setting is blank-padded and a longer one cut to 44 characters, so key[i] exists
    // for every i below 30 that the scramble loop reaches.
    key.resize(kBuiltInKey.size(), ' ');
    return key;
}

std::string ScrambleCompanyName(const std::string& text) {
    const std::string key = CompanyNameKey();
    std::string out = text;
    // Stops at the shorter of the text and 30 characters, so a text of 10 characters has only
    // those 10 combined with the key.
    for (size_t i = 0; i < out.size() && i < kScrambledWidth; ++i) out[i] = static_cast<char>(out[i] ^ key[i]);
    return out;
}

}  // namespace corvane

namespace corvane {

CompanyLines ReadCompanyLines(const std::string& data_folder) {
    constexpr int kMasterLength = 180;
    constexpr size_t kLineWidth = 30;
    const std::string record =
        RecordFile(DataFile(data_folder, "MASTER.DAT"), kMasterLength, Access::ReadWrite, Share::Default).Get(1);
    CompanyLines lines;
    for (size_t i = 1; i <= 6; ++i) lines[i] = record.substr((i - 1) * kLineWidth, kLineWidth);
    lines[1] = ScrambleCompanyName(lines[1]);
    NulsToSpaces(lines[4]);
    NulsToSpaces(lines[5]);
    return lines;
}

}  // namespace corvane
