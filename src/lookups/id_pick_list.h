#pragma once
// The vendor and shipper pick lists: every record that the master's slot index names, as rows
// of ID and name in ID order, whatever order SYSTEM.DAT asks of the commodity lists.
//
// The programs' copies:
//   tickentry        popVEND1  vendors    txtVend + lblAcid, then txtShip
//   tickentry        popShip4  shippers   txtShip, then txtGross
//   vendorpay(bridge) popVEND6 vendors    txtId + lblName, then txtAmnt
//   vendormaint      popVEND4  vendors    txtId, then txtName
#include <string>

#include "lookups/lookup_form.h"
#include "lookups/pick_target.h"

namespace corvane {

// One master file with its slot index of 9-character slots (an 8-character ID and ":"), slot
// s naming master record s, and the words the list shows.
struct IdMaster {
    const char* caption;       // the form's caption
    const char* grid_caption;
    const char* noun;          // in "Err....Invalid <noun> Id....Try again !!"
    const char* master;        // the master file; its records hold the ID in 1-8, the name from 9
    int record_length;
    const char* index;         // its slot index
};

inline constexpr IdMaster kVendorMaster{"VENDORS", "VENDORS ON FILE", "Vendor", "VENDOR.DAT", 157, "VENDLIST.DAT"};
inline constexpr IdMaster kShipperMaster{"SHIPPERS", "SHIPPERS ON FILE", "Shipper", "SHIPPER.DAT", 132,
                                         "SHIPLIST.DAT"};

class IdPickList : public LookupForm {
public:
    IdPickList(Application& app, const std::string& name, const IdMaster& master, const PickTarget& target);

private:
    // Lists the IDs of the index's slots 1 to the master's record count, trimmed and sorted,
    // each row showing the ID and the first 30 characters of the name as the master record
    // holds them (a stale slot lists the record's own ID). Blank and NUL slots are skipped.
    void BuildList() override;
    // Writes the trimmed ID (and name) and moves the focus on; the ID is checked by the asking
    // screen when the focus enters the next field. No row: refused, and the list stays loaded.
    void Pick() override;
    void Exit() override;
    std::vector<std::string> ListFiles() const override { return {master_.index, master_.master}; }

    IdMaster master_;
    PickTarget target_;
};

}  // namespace corvane
