#pragma once
// Partnerships: a lot owner of the partnership type shares its lots with partner accounts under
// the "P" agreement named by slot 1 of its agreement pointers. The billing loop asks, for a
// partner-type account and a partnership owner's lot, whether the account is a partner and
// with which share.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "masters/account_masters.h"

namespace corvane::billing {

// The account's AGREEPNT.DAT record (a record never written gives blank codes, zero pointers).
AgreementPointerRecord ReadAgreementPointers(const std::string& folder, int16_t account);

struct Partner {
    int16_t account = 0;
    float share = 0;  // percent
};

// The partners of the owner's partnership agreement in agreement order: none when slot 1's code
// is not "P", when its pointer names no record (0 or below) or when the record is not of type "P".
std::vector<Partner> ReadPartners(const std::string& folder, int16_t owner);

// A partner account's share in one partnership owner's lots.
struct Partnership {
    int16_t owner = 0;
    float share = 0;
};

// The partnerships of each partner account, built once a run from the owners' partner tables.
class PartnerIndex {
public:
    // The owner's partners: each account listed gets the share of its first entry.
    void Add(int16_t owner, const std::vector<Partner>& partners);
    // The account's partnerships in the order their owners were added; none when it is no
    // partner.
    const std::vector<Partnership>& Of(int16_t account) const;

private:
    std::unordered_map<int16_t, std::vector<Partnership>> by_partner_;
};

}  // namespace corvane::billing
