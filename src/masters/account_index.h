#pragma once
// The account index ACCTLIST.DAT as the payments program looks accounts up and grows it: slot k
// of record r (an account ID left-justified in 4 characters and ":") names account number
// 50 (r - 1) + k, the record of ACCOUNTS.DAT; a slot of 4 blanks is a free account number.
#include <string>

namespace corvane {

// The account number of an account ID (its first 4 characters, blank-padded), 0 when the
// index does not hold it. Asked for a blank ID it gives the first free account number; when no
// slot is free the index grows by a record of 50 free slots (250 blanks with ":" at 5, 10, ...
// 250) and the first of them is the result. The look-up opens the index shared; the growth
// reopens it with every other program locked out (waiting a moment for another program's
// growth) and looks again first, so that two programs growing the index at once never append
// two records for one free slot. No error trap of its own: errors go to the caller's (a look-up
// while another program grows the index waits for it, and is error 70 past that wait, as any
// open that meets a lock).
int FindAccountSlot(const std::string& folder, const std::string& id);

// A record of 50 free slots.
std::string FreeAccountListRecord();

}  // namespace corvane
