/*
 * Reads partnership agreements and indexes them by partner account. ReadPartners follows the
 * owner's first agreement pointer to an agreement record and lists every partner slot, each with
 * PartnerShare divided by 100. The billing loop gives each owner's list to PartnerIndex::Add, then
 * asks Of which owners' lots a partner account shares.
 */
#include "periodclose_core/billing/partnerships.h"

#include <unordered_set>

#include "common/records/file_layout.h"
#include "common/records/record_io.h"
#include "platform/runtime/conversions.h"

namespace corvane::billing {

AgreementPointerRecord ReadAgreementPointers(const std::string& folder, int16_t account) {
    LayoutFile file(folder, kAgreementPointerFile, kOpenPlain);
    AgreementPointerRecord pointers = GetRecord<AgreementPointerRecord>(file, account);
    file.Close();
    // NUL code bytes become blanks, so codes of a record never written compare as blanks.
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
    // Every one of the kPartnerSlots slots is listed; nothing here filters out slots by their
    // account.
    for (int k = 1; k <= kPartnerSlots; ++k) {
        partners.push_back({PartnerAccount(agreement, k), CSng(PartnerShare(agreement, k) / 100.0)});
    }
    return partners;
}

void PartnerIndex::Add(int16_t owner, const std::vector<Partner>& partners) {
    std::unordered_set<int16_t> listed;
    for (const Partner& p : partners) {
        // A partner listed twice under one owner keeps only its first share; under different
        // owners it gets one entry per owner.
        if (!listed.insert(p.account).second) continue;
        by_partner_[p.account].push_back({owner, p.share});
    }
}

const std::vector<Partnership>& PartnerIndex::Of(int16_t account) const {
    // The static empty list lets a reference be returned for an account with no partnerships.
    static const std::vector<Partnership> none;
    auto it = by_partner_.find(account);
    return it == by_partner_.end() ? none : it->second;
}

}  // namespace corvane::billing
