#pragma once
// The sort entries that put the commodity pick lists in the order SYSTEM.DAT asks for. Each is
// 21 characters; sorting them byte by byte gives the list's order.
#include <string>

namespace corvane {

// record: the COMMODS.DAT record as text (ID in 1-4, name in 5-20); number: its record number.
//  'L' by ID:           ID, " ", the 16-character name.
//  'N' by ID's number:  the number the ID begins with in 5 digits with leading zeros, the
//                       record's characters 1-14, the record number as an Integer (MKI).
//  'D' by description: 5 blanks, the name's first 14 characters, the record number (MKI).
std::string CommoditySortEntry(char order, const std::string& record, int number);

// The 5 digits of the 'N' order: the number the text begins with (12AB gives 12, letters only
// give 0), written without sign or leading blank, the last 5 characters of "00000" and it.
std::string NumberOrderDigits(const std::string& id);

}  // namespace corvane
