#pragma once
// The customer accounts as the period close and the payments program read them: ACCOUNTS.DAT,
// the account types (ACCTTYPE.DAT), the account slot index (ACCTLIST.DAT), each owner's
// agreement codes and pointers (AGREEPNT.DAT) and the agreements (AGREEMNT.DAT). Other programs
// of the product maintain them; fields this system does not interpret are Carried<position>
// texts, written back as read.
//
// Other names for these fields, as the Quicken-edition programs call them:
//   AccountRecord   AccountAddress1: the second name line
#include <array>
#include <cstdint>
#include <string>

#include "common/records/file_layout.h"
#include "common/records/structure_record.h"

namespace corvane {

// ACCOUNTS.DAT, 320 bytes; record number = account number.
struct AccountRecord {
    static constexpr int kLength = 320;
    std::string AccountId = Nuls(4);         // 1: its slot key in ACCTLIST.DAT
    std::string AccountName = Nuls(32);      // 5
    std::string AccountAddress1 = Nuls(32);  // 37
    std::string Carried69 = Nuls(252);       // 69
};

template <class F>
void VisitFields(AccountRecord& r, F& f) {
    f.Text(r.AccountId, 4);
    f.Text(r.AccountName, 32);
    f.Text(r.AccountAddress1, 32);
    f.Text(r.Carried69, 252);
}

// ACCTTYPE.DAT, 1 character; record n = account n: the character's code is the account type.
struct AccountTypeRecord {
    static constexpr int kLength = 1;
    std::string AccountType = Nuls(1);
};

template <class F>
void VisitFields(AccountTypeRecord& r, F& f) {
    f.Text(r.AccountType, 1);
}

inline constexpr int kPartnerAccountType = 2;      // pays for its share of a partnership's lots
inline constexpr int kPartnershipAccountType = 3;  // owns lots shared by partners; never billed

// ACCTLIST.DAT, 250 characters: 50 slots of a 4-character account ID and ":". Slot k of record
// r names account 50 (r - 1) + k; 4 blanks or 4 NULs = a free account number.
struct AccountListRecord {
    static constexpr int kLength = 250;
    static constexpr int kSlots = 50;
    std::string AccountSlots = Nuls(250);
};

template <class F>
void VisitFields(AccountListRecord& r, F& f) {
    f.Text(r.AccountSlots, 250);
}

// The 4-character ID in slot k (1 to 50), and setting it (with its ":").
std::string AccountSlotId(const AccountListRecord& list, int k);
void SetAccountSlot(AccountListRecord& list, int k, const std::string& id);

inline constexpr int kAgreementSlots = 32;

// AGREEPNT.DAT, 160 characters; record number = the owner's account number.
struct AgreementPointerRecord {
    static constexpr int kLength = 160;
    std::string AgreementCodes = Nuls(32);  // 1: one code a slot; "P" in slot 1 = partnership
    std::array<int32_t, kAgreementSlots> AgreementPointers{};  // 33: AGREEMNT.DAT record; 0 = none
};

template <class F>
void VisitFields(AgreementPointerRecord& r, F& f) {
    f.Text(r.AgreementCodes, 32);
    f.Longs(r.AgreementPointers);
}

// Slot k's agreement code (1 to 32), a NUL read as a blank.
char AgreementCode(const AgreementPointerRecord& pointers, int k);

// AGREEMNT.DAT, 128 characters: the agreement type, an account number, a body laid out by type
// and a closing code. The accessors below read the body by file position.
struct AgreementRecord {
    static constexpr int kLength = 128;
    std::string AgreementType = Nuls(1);    // 1: "C", "R", "F", "f", "m", "c" or "P"
    int16_t AgreementAccount = 0;           // 2
    std::string AgreementBody = Nuls(124);  // 4
    std::string AgreementCode = Nuls(1);    // 128
};

template <class F>
void VisitFields(AgreementRecord& r, F& f) {
    f.Text(r.AgreementType, 1);
    f.Integer(r.AgreementAccount);
    f.Text(r.AgreementBody, 124);
    f.Text(r.AgreementCode, 1);
}

// Numbers and characters of the body by 1-based file position (4 to 127).
int16_t AgreementInteger(const AgreementRecord& a, int position);
int32_t AgreementLong(const AgreementRecord& a, int position);
char AgreementChar(const AgreementRecord& a, int position);
void SetAgreementInteger(AgreementRecord& a, int position, int16_t value);
void SetAgreementLong(AgreementRecord& a, int position, int32_t value);
void SetAgreementChar(AgreementRecord& a, int position, char value);

// A partnership ("P"): partner k (1 to 31) has its account number at 2k + 2 and its share in
// percent x 100 at 2k + 64; account 0 = an empty slot.
inline constexpr int kPartnerSlots = 31;
int16_t PartnerAccount(const AgreementRecord& a, int k);
int16_t PartnerShare(const AgreementRecord& a, int k);
void SetPartner(AgreementRecord& a, int k, int16_t account, int16_t share);

// The credit of a "C", "R" or "F" agreement: its kind character and its year-to-date and
// period-to-date Longs ("C": 5, 6, 10; "R": 6, 7, 11; "F": 4, 5, 9). Other types: kind NUL
// and both figures 0.
struct AgreementCredit {
    char kind = '\0';
    int32_t year_to_date = 0;
    int32_t period_to_date = 0;
};
AgreementCredit ReadAgreementCredit(const AgreementRecord& a);
void SetAgreementCredit(AgreementRecord& a, const AgreementCredit& credit);

inline constexpr FileLayout kAccountFile{"ACCOUNTS.DAT", AccountRecord::kLength};
inline constexpr FileLayout kAccountTypeFile{"ACCTTYPE.DAT", AccountTypeRecord::kLength};
inline constexpr FileLayout kAccountListFile{"ACCTLIST.DAT", AccountListRecord::kLength};
inline constexpr FileLayout kAgreementPointerFile{"AGREEPNT.DAT", AgreementPointerRecord::kLength};
inline constexpr FileLayout kAgreementFile{"AGREEMNT.DAT", AgreementRecord::kLength};

}  // namespace corvane
