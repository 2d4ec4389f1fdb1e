/*
 * Reads the settings a vendor payment is booked by, straight from the data folder on every call:
 * SYSTEM.DAT record 1, the fixed accounts of the edition's books, and the commodity key list that
 * LoadCommodityList leaves in a CurrentRecords.
 */
#include "vendorpay_core/booking_settings.h"

#include "common/commodity/commodity_files.h"
#include "common/commodity/current_records.h"
#include "common/records/record_io.h"
#include "common/settings/system_settings.h"
#include "platform/files/record_file.h"

namespace corvane {
namespace {

constexpr RecordPlace kSystem{"SYSTEM.DAT", kSystemRecordLength, Access::Read, Share::Default};

}  // namespace

std::string ReadPaymentSystemRecord(const std::string& folder) { return ReadRecordBytes(folder, kSystem, 1); }

LedgerAccountTable ReadFixedAccounts(const std::string& folder, const PaymentEdition& edition,
                                     const std::string& system_record) {
    // Any InterfaceFlag other than 'Y' gives an empty table, and then neither accounts file is
    // opened.
    if (SystemSettingsOf(system_record).InterfaceFlag != 'Y') return {};
    return edition.books == PaymentBooks::Ledger ? LoadLedgerAccounts(folder) : LoadQuickenAccounts(folder);
}

BookingSettings ReadBookingSettings(const std::string& folder, const PaymentEdition& edition) {
    BookingSettings settings;
    settings.system_record = ReadPaymentSystemRecord(folder);
    settings.fixed_accounts = ReadFixedAccounts(folder, edition, settings.system_record);
    // A scratch CurrentRecords takes the commodity list; only its key list is kept.
    CurrentRecords loaded;
    LoadCommodityList(folder, loaded);
    settings.commodity_key_list = loaded.CommodityKeyList;
    return settings;
}

std::vector<std::string> BookingSettingsFiles(const PaymentEdition& edition) {
    // The accounts file is chosen by the edition's books as in ReadFixedAccounts, and is listed
    // even where the interface is off.
    return {"SYSTEM.DAT", edition.books == PaymentBooks::Ledger ? "LEDGACCT.DAT" : "QLEDGACT.DAT", "COMMODS.DAT"};
}

}  // namespace corvane
