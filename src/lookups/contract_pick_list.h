#pragma once
// The contract pick list of the ticket screen: the contracts of the program's contract key
// list in ID order, each with its commodity and vendor. A pick fills more than the key: the
// contract, its commodity and the commodity's name, the vendor when the contract is not the
// one whose vendor was filled in last, and the contract's balance, moisture and test-weight
// labels; then the commodity field gets the focus, where the screen checks the contract.
//
// The key lists (ContractKeyList, CommodityKeyList) are the asking screen's: it loads them when
// it starts.
#include <cstdint>
#include <string>

#include "lookups/lookup_form.h"

namespace corvane {

struct CurrentRecords;

// The ticket screen's controls that a contract pick writes (tickentry: frmTckt's).
struct ContractPickTarget {
    TextBox* contract = nullptr;    // txtCnt: the contract ID; emptied and focused by Exit and refusals
    TextBox* commodity = nullptr;   // txtComm: the contract's commodity; the focus after a pick
    Label* commodity_name = nullptr;  // lblComid
    TextBox* vendor = nullptr;      // txtVend: the contract's vendor, when the contract changed
    Label* vendor_name = nullptr;   // lblAcid
    Label* balance = nullptr;       // lblBal
    Label* moistures = nullptr;     // lblMst
    Label* test_weight = nullptr;   // lblTwgt
    // The screen's CONTLIST.DAT slot of the contract whose vendor it filled in last: the vendor
    // is filled only for another contract, so a vendor the clerk changed stays.
    int16_t* last_contract_slot = nullptr;
};

class ContractPickList : public LookupForm {
public:
    // Room for more contracts than the contract index holds (1500); a longer key list lists the
    // first 2000 and gives the error trap's subscript message for each further one.
    static constexpr int kMaxContracts = 2000;

    ContractPickList(Application& app, CurrentRecords& records, const std::string& name, const ContractPickTarget& target);

private:
    void BuildList() override;
    // Every road unloads the list. No row, a contract no longer in CONTLIST.DAT, or one whose
    // commodity is not on file: "Invalid Contract Id" and the contract field emptied.
    void Pick() override;
    void Exit() override;
    std::vector<std::string> ListFiles() const override { return {"CONTRACT.DAT"}; }

    CurrentRecords& cur;
    ContractPickTarget target_;
};

}  // namespace corvane
