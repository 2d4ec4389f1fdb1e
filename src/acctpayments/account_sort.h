#pragma once
// The sort work file of the account pop-up: SORT.TMP in the data folder, one 16-character
// record per account of the index: the account ID left-justified in 8 characters, the account
// number as a Single in field form (4 characters), 4 blanks. The pop-up rebuilds it at every
// load and lists the accounts in the order of its records.
#include <cstdint>
#include <string>
#include <vector>

namespace corvane {

inline constexpr const char* kSortFile = "SORT.TMP";
inline constexpr int kSortKeyLength = 16;

// The record of one account.
std::string SortKeyRecord(const std::string& id, int account);

// Replaces SORT.TMP by the sort records of every taken slot of ACCTLIST.DAT, in index order
// (a slot of 4 blanks or 4 NULs names no account). Returns how many it wrote.
int64_t WriteSortFile(const std::string& folder);

// The index of SORT.TMP's records: elements 0 to n + 1 for n records, elements 1 to n the
// record numbers in ascending order of their records, compared as 16-character texts byte by
// byte (so by the ID first, then by the bytes of the account number); 0 and n + 1 are 0.
void SortIndexFile(const std::string& folder, std::vector<int16_t>& index);

}  // namespace corvane
