#pragma once
// Checks every structure record type must pass: its fields add up to its length, a fresh
// record is all NULs, and any bytes read and written back come out unchanged (so fields this
// system does not interpret survive a read-modify-write).
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "common/records/structure_record.h"

namespace corvane {

template <class R>
void CheckRecordType(const char* name) {
    R record;
    FieldWriter writer;
    VisitFields(record, writer);
    EXPECT_EQ(writer.bytes().size(), static_cast<size_t>(R::kLength)) << name;
    EXPECT_EQ(EncodeRecord(R{}), std::string(R::kLength, '\0')) << name;

    std::mt19937 random(R::kLength);
    for (int round = 0; round < 20; ++round) {
        std::string bytes(R::kLength, '\0');
        for (char& b : bytes) b = static_cast<char>(random());
        EXPECT_EQ(EncodeRecord(DecodeRecord<R>(bytes)), bytes) << name;
    }
}

}  // namespace corvane
