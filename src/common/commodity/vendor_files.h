#pragma once
// Vendors and shippers: the masters VENDOR.DAT and SHIPPER.DAT and their slot indexes VENDLIST.DAT
// and SHIPLIST.DAT, read as blocks of 100 slots of an 8-character ID and ":" (slot n naming master
// record n), and also addressed as 9-character records of one slot each.
//
// The caller sets VendorRecNo / ShipperRecNo (from the find routines), then calls the Get or Put
// routine, which reads or writes CurVendor / CurShipper. The screens of the commodity programs call
// these numbers "VendorSlot" and "ShipperSlot".
#include <cstdint>
#include <string>

#include "common/records/structure_record.h"

namespace corvane {

struct CurrentRecords;

// VENDOR.DAT, 157 bytes; record number = the vendor's VENDLIST.DAT slot. Amounts in cents.
struct VendorRecord {
    static constexpr int kLength = 157;
    std::string VendorId = Nuls(8);             // 1: blank = deleted or free
    std::string VendorName = Nuls(32);          // 9
    std::string VendorAddress = Nuls(32);       // 41
    std::string VendorCityStateZip = Nuls(32);  // 73
    int32_t YtdAmount = 0;    // 105
    int32_t YtdPaid = 0;      // 109
    int32_t PtdAmount = 0;    // 113
    int32_t PtdPaid = 0;      // 117
    int32_t Outstanding = 0;  // 121
    // 125: character k is the code of the commodity number of check-off commodity k (0 = none).
    std::string CommodityNumbers = Nuls(5);
    // 130: five Singles in field form (MKS), the check-off per unit of those commodities.
    std::string CheckoffRates = Nuls(20);
    std::string VendorSpare = Nuls(8);  // 150: not used
};

template <class F>
void VisitFields(VendorRecord& r, F& f) {
    f.Text(r.VendorId, 8);
    f.Text(r.VendorName, 32);
    f.Text(r.VendorAddress, 32);
    f.Text(r.VendorCityStateZip, 32);
    f.Long(r.YtdAmount);
    f.Long(r.YtdPaid);
    f.Long(r.PtdAmount);
    f.Long(r.PtdPaid);
    f.Long(r.Outstanding);
    f.Text(r.CommodityNumbers, 5);
    f.Text(r.CheckoffRates, 20);
    f.Text(r.VendorSpare, 8);
}

// SHIPPER.DAT, 132 bytes; record number = the shipper's SHIPLIST.DAT slot. Amounts in cents.
struct ShipperRecord {
    static constexpr int kLength = 132;
    std::string ShipperId = Nuls(8);             // 1
    std::string ShipperName = Nuls(32);          // 9
    std::string ShipperAddress = Nuls(32);       // 41
    std::string ShipperCityStateZip = Nuls(32);  // 73
    int32_t ShipperYtdFreight = 0;   // 105
    int32_t ShipperYtdPaid = 0;      // 109
    int32_t ShipperPtdFreight = 0;   // 113
    int32_t ShipperPtdPaid = 0;      // 117
    int32_t ShipperOutstanding = 0;  // 121
    std::string ShipperSpare = Nuls(8);  // 125: not used
};

template <class F>
void VisitFields(ShipperRecord& r, F& f) {
    f.Text(r.ShipperId, 8);
    f.Text(r.ShipperName, 32);
    f.Text(r.ShipperAddress, 32);
    f.Text(r.ShipperCityStateZip, 32);
    f.Long(r.ShipperYtdFreight);
    f.Long(r.ShipperYtdPaid);
    f.Long(r.ShipperPtdFreight);
    f.Long(r.ShipperPtdPaid);
    f.Long(r.ShipperOutstanding);
    f.Text(r.ShipperSpare, 8);
}

// The ID slot indexes: blocks of 100 slots of 9 characters.
inline constexpr int kIdSlotLength = 9;
inline constexpr int kIdBlockSlots = 100;
inline constexpr int kIdBlockLength = kIdSlotLength * kIdBlockSlots;

// The VENDOR.DAT record number of key (cut or blank-padded to 8 characters), 0 if absent; a blank
// key finds the first free slot. A VENDLIST.DAT whose length is not a whole number of blocks is
// first padded with free slots to the next whole block. No error trap of its own.
int FindVendorRecord(const std::string& folder, const std::string& key);
// The same on SHIPLIST.DAT, giving the SHIPPER.DAT record number.
int FindShipperRecord(const std::string& folder, const std::string& key);

// Whether VENDOR.DAT record `record` is the vendor `key` (cut or blank-padded to 8 characters):
// false when the record lies past the end of the file or holds another ID, that is, when the
// index entry that named it is damaged. No error trap of its own.
bool VendorRecordHoldsKey(const std::string& folder, int record, const std::string& key);

// Read / write CurVendor at VendorRecNo (guarded by the error trap) and CurShipper at
// ShipperRecNo (no error trap of their own).
void GetVendor(const std::string& folder, CurrentRecords& cur);
void PutVendor(const std::string& folder, CurrentRecords& cur);
void GetShipper(const std::string& folder, CurrentRecords& cur);
void PutShipper(const std::string& folder, CurrentRecords& cur);

}  // namespace corvane
