#pragma once
// The commodity pick lists of the ticket screen: the commodities of the program's commodity key
// list, in the order SYSTEM.DAT asks for (by ID, by the ID's number or by description). A pick
// is looked up in the key list and loads the commodity record into the program's current
// commodity.
//
// The programs' copies:
//   tickentry  popComm4  txtComm + lblComid, then txtVend
//   tickentry  popComm5  txtCinv, which keeps the focus
//
// The key list (CommodityKeyList) is the asking screen's: it is loaded when the screen starts.
#include <string>

#include "lookups/lookup_form.h"
#include "lookups/pick_target.h"

namespace corvane {

struct CurrentRecords;

class CommodityPickList : public LookupForm {
public:
    // The most commodities a yard has (commodity numbers 1 to 255); a longer key list lists the
    // first 255 and gives the error trap's subscript message for each further one.
    static constexpr int kMaxCommodities = 255;

    CommodityPickList(Application& app, CurrentRecords& records, const std::string& name, const PickTarget& target);

private:
    void BuildList() override;
    // Writes the ID as the grid holds it and, when the target has a name label, the record's
    // 16-character name; sets CommodityNo and CurCommodity. No row: refused and unloaded. An ID
    // that is not in the key list: the field is emptied and focused, the list stays loaded.
    void Pick() override;
    void Exit() override;
    std::vector<std::string> ListFiles() const override { return {"COMMODS.DAT"}; }

    CurrentRecords& cur;
    PickTarget target_;
};

}  // namespace corvane
