#include "common/settings/company_name.h"

#include <cstdlib>
#include <string_view>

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
    key.resize(kBuiltInKey.size(), ' ');
    return key;
}

std::string ScrambleCompanyName(const std::string& text) {
    const std::string key = CompanyNameKey();
    std::string out = text;
    for (size_t i = 0; i < out.size() && i < kScrambledWidth; ++i) out[i] = static_cast<char>(out[i] ^ key[i]);
    return out;
}

}  // namespace corvane
