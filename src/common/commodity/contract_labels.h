#pragma once
// What the ticket screen shows of a purchase contract once it is chosen (typed or picked): how
// much is left and how much delivered, the two base moistures and the base test weight.
#include <string>

#include "common/commodity/contract_files.h"

namespace corvane {

struct ContractLabels {
    // Only dollar ("D") and pounds ("P") contracts have amounts; other types leave the two
    // amount labels as they were and never warn.
    bool has_amounts = false;
    std::string balance;    // the amount left, two decimals right-justified in 10, " LEFT"
    std::string delivered;  // the amount delivered, the same way, " DELIVERED"
    bool full = false;      // nothing left (rounded to cents): the full-contract warning
    std::string moistures;    // base moisture for pay and for inventory, each in 7
    std::string test_weight;  // "TEST WT =  " and the base test weight
};

// A "D" contract counts its amount in cents against the cost delivered, a "P" contract in
// pounds x 100 against the quantity delivered.
ContractLabels ContractLabelsOf(const ContractRecord& contract);

// The commodity number of the contract's commodity in the commodity key list, 0 when the contract
// names no commodity on file (a blank ID included): such a contract cannot be entered, as there
// is no commodity record or dockage table to work a ticket out with.
int ContractCommodityNo(const ContractRecord& contract, const std::string& commodity_key_list);

}  // namespace corvane
