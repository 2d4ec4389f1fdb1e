#include "periodclose_core/billing/partnerships.h"

#include "common/records/file_layout.h"
#include "common/records/record_io.h"
#include "platform/runtime/conversions.h"

namespace corvane::billing {

AgreementPointerRecord ReadAgreementPointers(const std::string& folder, int16_t account) {
    LayoutFile file(folder, kAgreementPointerFile, kOpenPlain);
    AgreementPointerRecord pointers = GetRecord<AgreementPointerRecord>(file, account);
    file.Close();
    for (char& c : pointers.AgreementCodes) {
        if (c == '\0') c = ' ';
    }
    return pointers;
}

std::vector<Partner> ReadPartners(const std::string& folder, int16_t owner) {
    const AgreementPointerRecord pointers = ReadAgreementPointers(folder, owner);
    const int32_t record = pointers.AgreementPointers[0];
    if (AgreementCode(pointers, 1) != 'P' || record < 1) return {};
    LayoutFile file(folder, kAgreementFile, kOpenPlain);
    const AgreementRecord agreement = GetRecord<AgreementRecord>(file, record);
    file.Close();
    std::vector<Partner> partners;
    if (agreement.AgreementType != "P") return partners;
    for (int k = 1; k <= kPartnerSlots; ++k) {
        partners.push_back({PartnerAccount(agreement, k), CSng(PartnerShare(agreement, k) / 100.0)});
    }
    return partners;
}

std::optional<float> PartnerTables::ShareOf(int16_t owner, int16_t account) {
    auto it = tables_.find(owner);
    if (it == tables_.end()) it = tables_.emplace(owner, ReadPartners(folder_, owner)).first;
    for (const Partner& p : it->second) {
        if (p.account == account) return p.share;
    }
    return std::nullopt;
}

}  // namespace corvane::billing
