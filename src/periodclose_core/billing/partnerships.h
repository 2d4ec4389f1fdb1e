#pragma once
// Partnerships: a lot owner of the partnership type shares its lots with partner accounts under
// the "P" agreement named by slot 1 of its agreement pointers. The billing loop asks, for a
// partner-type account and a partnership owner's lot, whether the account is a partner and
// with which share.
#include <cstdint>
#include <optional>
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

// The partner tables of the owners met during one billing run, each read once.
class PartnerTables {
public:
    explicit PartnerTables(std::string folder) : folder_(std::move(folder)) {}
    // The account's share in the owner's lots: the first entry naming it; none when the account
    // is not a partner. A read error of the owner's agreement propagates (and is tried again
    // at the next question).
    std::optional<float> ShareOf(int16_t owner, int16_t account);

private:
    std::string folder_;
    std::unordered_map<int16_t, std::vector<Partner>> tables_;
};

}  // namespace corvane::billing
