#pragma once
// A ticket's and a vendor's record as a folder holds them, found by number or ID.
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "common/commodity/ticket_files.h"
#include "common/commodity/vendor_files.h"
#include "common/records/structure_record.h"
#include "support/folder_bytes.h"

namespace corvane::faults {

inline std::string Padded(std::string text, size_t n) {
    text.resize(n, ' ');
    return text;
}

// The first record of the file whose `key` field is `id`, blank-padded to the field's width.
template <class R>
R RecordWithKey(const std::string& path, std::string R::*key, const std::string& id) {
    const std::string bytes = testing::ReadBytes(path);
    for (size_t at = 0; at + R::kLength <= bytes.size(); at += R::kLength) {
        const R record = DecodeRecord<R>(bytes.substr(at, R::kLength));
        if (record.*key == Padded(id, (record.*key).size())) return record;
    }
    ADD_FAILURE() << id << " not in " << path;
    return {};
}

inline int32_t AmountPaidOf(const std::string& yard, const std::string& number) {
    return RecordWithKey(yard + "TICKET.DAT", &TicketRecord::TicketNo, number).AmountPaid;
}

inline VendorRecord VendorOf(const std::string& yard, const std::string& id) {
    return RecordWithKey(yard + "VENDOR.DAT", &VendorRecord::VendorId, id);
}

}  // namespace corvane::faults
