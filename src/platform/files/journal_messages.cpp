// What the clerk is told of the journals a recovery found (journal_recovery.h): one message a
// unit, however many of its journals were met, each of a size a message box holds whatever a
// journal names.
#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "platform/files/journal_recovery.h"
#include "platform/runtime/msgbox.h"

namespace corvane {
namespace {

// The items, "A, B and C"; past `most` of them, the rest counted ("A, B and 3 more").
std::string Joined(const std::vector<std::string>& items, size_t most = 6) {
    const size_t shown = items.size() > most ? most - 1 : items.size();
    std::string list;
    for (size_t i = 0; i < shown; ++i) {
        if (i) list += i + 1 == items.size() ? " and " : ", ";
        list += items[i];
    }
    if (shown < items.size()) list += " and " + std::to_string(items.size() - shown) + " more";
    return list;
}

// " was" or " were", as the items read: an item of "its files" is several.
std::string Was(const std::vector<std::string>& items) {
    return items.size() > 1 || (!items.empty() && items[0].rfind("its files", 0) == 0) ? " were" : " was";
}

// How much an outcome says: of a unit met through several journals, the one that says most is
// told.
int Weight(const JournalOutcome& o) {
    switch (o.kind) {
        case JournalOutcome::Kind::Refused: return 3;
        case JournalOutcome::Kind::Waiting: return 2;
        case JournalOutcome::Kind::Undone: return o.left.empty() && !o.unit_journal_gone && o.data_folder.empty() ? 0 : 1;
    }
    return 0;
}

// The outcomes told: one a unit (by its identity; one without an identity is a unit of its own),
// the one that says most, naming the unit's other journals that stay with it.
std::vector<JournalOutcome> OnePerUnit(const Recovery& recovery) {
    std::vector<JournalOutcome> told;
    for (const JournalOutcome& o : recovery.journals) {
        const auto same = std::find_if(told.begin(), told.end(), [&](const JournalOutcome& t) {
            return o.identity != std::array<uint64_t, 2>{} && t.identity == o.identity;
        });
        if (same == told.end()) {
            told.push_back(o);
            continue;
        }
        std::vector<std::string> staying = same->parts;
        if (Weight(o) > Weight(*same)) {
            if (same->kind != JournalOutcome::Kind::Undone) staying.push_back(same->journal);
            *same = o;
        } else if (o.kind != JournalOutcome::Kind::Undone) {
            staying.push_back(o.journal);
        }
        for (const std::string& j : staying)
            if (j != same->journal && std::find(same->parts.begin(), same->parts.end(), j) == same->parts.end())
                same->parts.push_back(j);
    }
    return told;
}

std::string UndoneInPart(const JournalOutcome& o) {
    if (o.unit_journal_gone)
        return "Err....A program stopped while writing " + o.what + ": what it had written in the ledger folder " +
               o.ledger_folder + " was put back as it was, but the journal of its work in the data folder " +
               o.data_folder + " is gone, so its files there could not be checked....Check " + o.what +
               (o.this_data_folder ? "" : " in " + o.data_folder) + " before entering it again !!";
    return "Err....A program stopped while writing " + o.what + ": " +
           (o.restored.empty() ? std::string("none of its files could be put back")
                               : Joined(o.restored) + (o.restored.size() > 1 ? " were put back as they were"
                                                                             : " was put back as it was")) +
           ", and " + Joined(o.left) + (Was(o.left) == " were" ? " were kept as they are" : " was kept as it is") +
           "....Check " + o.what +
           " before entering it again !!";
}

}  // namespace

std::vector<std::pair<std::string, std::string>> RecoveryMessages(const Recovery& recovery) {
    std::vector<std::pair<std::string, std::string>> messages;
    const std::vector<JournalOutcome> told = OnePerUnit(recovery);
    std::vector<std::string> undone;
    for (const JournalOutcome& o : told)
        if (Weight(o) == 0) undone.push_back(o.what);
    if (!undone.empty())
        messages.emplace_back("WORK UNDONE", "Err....A program stopped while writing " + Joined(undone) +
                                                 ": what it had begun to write was undone, and nothing of it is on "
                                                 "file....Enter it again !!");
    for (const JournalOutcome& told_one : told) {
        const JournalOutcome* o = &told_one;
        switch (o->kind) {
            case JournalOutcome::Kind::Undone:
                if (Weight(*o) == 0) break;
                if (!o->left.empty() || o->unit_journal_gone) {
                    messages.emplace_back("WORK UNDONE IN PART", UndoneInPart(*o));
                    break;
                }
                // Another data folder's work, undone in the ledger folder they share: its own
                // clerk is told at its start, and nothing of this clerk's is to be entered again.
                messages.emplace_back("WORK UNDONE",
                                      "Err....A program working on the data folder " + o->data_folder +
                                          " stopped while writing " + o->what + ": what it had written in the ledger "
                                          "folder " + o->ledger_folder + " was undone....Nothing of this data "
                                          "folder's work was undone, and nothing is to be entered again here: "
                                          "the data folder " + o->data_folder +
                                          " is told of it when a program starts there !!");
                break;
            case JournalOutcome::Kind::Waiting:
                if (o->whole_folder) {
                    messages.emplace_back("WORK WAITING TO BE UNDONE",
                                          "Err....The journal " + o->journal + " may hold work a program stopped "
                                          "while writing, and it cannot be undone: " + o->why +
                                          "....No program can write the files of its folder until it is undone: "
                                          "start this program again once that is mended !!");
                    break;
                }
                messages.emplace_back("WORK WAITING TO BE UNDONE",
                                      "Err....A program stopped while writing " + o->what +
                                          ", and its work waits to be undone (" + o->journal + "): " + o->why +
                                          "....No program can write the files it names until it is undone: "
                                          "start this program again once that is mended !!");
                break;
            case JournalOutcome::Kind::Refused:
                messages.emplace_back(
                    "JOURNAL NOT USED",
                    "Err....The journal " + o->journal + " was not used: " + o->why + ". Nothing was undone....Have " +
                        (o->named.empty() ? std::string("the files it names") : Joined(o->named)) +
                        " checked, then remove the journal" +
                        (o->parts.empty() ? std::string() : " and the journal " + Joined(o->parts) + " of its work") +
                        " !!");
                break;
        }
    }
    return messages;
}

void ShowRecovery(const Recovery& recovery) {
    for (const auto& [title, text] : RecoveryMessages(recovery)) MsgBox(text, mb::Exclamation, title);
}

}  // namespace corvane
