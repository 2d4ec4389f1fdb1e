// What the clerk is told of the journals a recovery found (journal_recovery.h): one message a
// unit, however many of its journals were met, each of a size a message box holds whatever a
// journal names. The outcomes of a unit are gathered into what is told of it (OnePerUnit); then
// one maker a kind of message, chosen by the outcome's kind and flags (MessageOf), each named for
// what it tells.
#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/files/again_words.h"
#include "platform/files/file_errors.h"
#include "platform/files/folder_paths.h"
#include "platform/files/journal_layout.h"
#include "platform/files/recovery/messages.h"
#include "platform/runtime/msgbox.h"
#include "platform/runtime/runtime_error.h"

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

// A unit's description at the head of a sentence ("the payment of ..." -> "The payment of ...").
std::string Capitalized(std::string text) {
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 'a' + 'A');
    return text;
}

bool PartAlone(const JournalOutcome& o) { return !o.data_folder.empty(); }

// How the message of a unit whose work waits begins: the unit, what its other journals undid,
// the journal that waits and why.
std::string WaitingLeadIn(const JournalOutcome& o, const std::vector<std::string>& undone_too = {}) {
    return "Err....A program stopped while writing " + o.what +
           (undone_too.empty() ? ", and its work waits to be undone ("
                               : ": " + Joined(undone_too) + ", and the rest of its work waits to be undone (") +
           o.journal + "): " + o.why + "....";
}

// An undone part whose unit's journal was gone, where none of its files held the unit's bytes:
// the unit had not begun to write (its journal's record was never whole), so nothing of it is on
// file anywhere.
bool NeverWritten(const JournalOutcome& o) { return o.unit_journal_gone && !o.unit_bytes_found && o.left.empty(); }

// The unit told, and what of it was undone besides through its other journals.
struct Told {
    JournalOutcome o;
    // Undone: its part undone in the ledger folder as the work of the data folder that wrote it,
    // of which this data folder is a copy (that folder, and the ledger folder).
    std::string part_undone_for, part_undone_in;
    // Waiting or not used: what its other journals undid, said in full.
    std::vector<std::string> undone_too;
};

// How much an outcome says: of a unit met through several journals, the one that says most is
// told.
int Weight(const JournalOutcome& o) {
    switch (o.kind) {
        case JournalOutcome::Kind::Refused: return 3;
        case JournalOutcome::Kind::Waiting: return 2;
        case JournalOutcome::Kind::Undone:
            if (PartAlone(o)) return NeverWritten(o) && o.this_data_folder ? 0 : 1;
            return o.left.empty() && o.part_left_in.empty() && o.part_gone_from.empty() &&
                           o.part_found_undone.empty() && !o.unit_alone && !o.posting_lost && !o.unit_undone_before
                       ? 0
                       : 1;
    }
    return 0;
}

// What an outcome that undid something undid, for the message of another journal of its unit.
std::string UndoneText(const JournalOutcome& o) {
    if (PartAlone(o)) return "what it had written in the ledger folder " + o.ledger_folder + " was undone";
    if (o.restored.empty()) return "";
    return Joined(o.restored) + (o.restored.size() > 1 ? " were put back as they were" : " was put back as it was");
}

// Whether `unit` is the rollback of a copy of a data folder that left its part to the folder it
// was copied from, and `part` that part, undone in its folder alone as that folder's work.
bool CopyAndItsPart(const JournalOutcome& unit, const JournalOutcome& part) {
    return unit.kind == JournalOutcome::Kind::Undone && !PartAlone(unit) && !unit.part_left_in.empty() &&
           part.kind == JournalOutcome::Kind::Undone && PartAlone(part) && !part.this_data_folder &&
           !part.unit_journal_gone && !part.undone_on_request;
}

// The outcomes told: one a unit (by its identity; one without an identity is a unit of its own),
// the one that says most, naming the unit's other journals that stay with it and what the others
// undid.
std::vector<Told> OnePerUnit(const Recovery& recovery) {
    std::vector<Told> told;
    for (const JournalOutcome& o : recovery.journals) {
        const auto same = std::find_if(told.begin(), told.end(), [&](const Told& t) {
            return o.identity != std::array<uint64_t, 2>{} && t.o.identity == o.identity;
        });
        if (same == told.end()) {
            told.push_back({o, {}, {}, {}});
            continue;
        }
        JournalOutcome& kept = same->o;
        // A copy's rollback left its part to the data folder it was copied from, and the same look
        // undid that part in the ledger folder as that folder's work: told as one.
        if (CopyAndItsPart(kept, o) || CopyAndItsPart(o, kept)) {
            const JournalOutcome& part = PartAlone(o) ? o : kept;
            same->part_undone_for = part.data_folder;
            same->part_undone_in = part.ledger_folder;
            if (PartAlone(kept)) kept = o;
            kept.part_left_in.clear();
            continue;
        }
        std::vector<std::string> staying = kept.parts;
        if (Weight(o) > Weight(kept)) {
            if (kept.kind != JournalOutcome::Kind::Undone) staying.push_back(kept.journal);
            if (kept.kind == JournalOutcome::Kind::Undone) same->undone_too.push_back(UndoneText(kept));
            kept = o;
        } else if (o.kind != JournalOutcome::Kind::Undone) {
            staying.push_back(o.journal);
        } else if (kept.kind != JournalOutcome::Kind::Undone) {
            same->undone_too.push_back(UndoneText(o));
        }
        for (const std::string& j : staying)
            if (j != kept.journal && std::find(kept.parts.begin(), kept.parts.end(), j) == kept.parts.end())
                kept.parts.push_back(j);
    }
    for (Told& t : told) std::erase(t.undone_too, std::string());
    return told;
}

// Files put back and files kept, said as one clause.
std::string PutBackAndKept(const std::vector<std::string>& restored, const std::vector<std::string>& left) {
    std::string text = restored.empty() ? std::string("none of its files could be put back")
                                        : Joined(restored) + (restored.size() > 1 ? " were put back as they were"
                                                                                  : " was put back as it was");
    if (!left.empty())
        text += ", and " + Joined(left) + (left.size() > 1 ? " were kept as they are" : " was kept as it is");
    return text;
}

// What became of the ledger folder's part of a unit undone here, where it was not undone with it.
std::string LedgerPartSaid(const JournalOutcome& o) {
    std::string text;
    if (!o.part_gone_from.empty())
        text += "; its journal in the ledger folder " + o.part_gone_from +
                " is gone, so what it had written there was not undone from here (another start undid it there, "
                "another yard's or a copy's of this data folder, or the journal was removed by other means)";
    if (!o.part_found_undone.empty())
        text += "; what it had written in the ledger folder " + o.part_found_undone +
                " had been undone there already from elsewhere";
    if (o.unit_alone)
        text += "; as asked, what it had written in the ledger folder " + o.ledger_folder +
                ", lost for good, was not undone";
    return text;
}

std::string UndoneInPart(const Told& t) {
    const JournalOutcome& o = t.o;
    if (o.unit_journal_gone)
        return "Err....A program stopped while writing " + o.what + ": what it had written in the ledger folder " +
               o.ledger_folder + " was put back as it was, but the journal of its work in the data folder " +
               o.data_folder + " is gone, so its files there could not be checked....Check " + o.what +
               (o.this_data_folder ? "" : " in " + o.data_folder) + " before " + AgainWordsFor(o.what).doing +
               " it again !!";
    std::vector<std::string> left = o.left;
    if (!o.part_left_in.empty())
        left.push_back("its files in " + o.part_left_in +
                       " (not undone from here: this data folder is a copy of the one that wrote them, which is at "
                       "its path)");
    return "Err....A program stopped while writing " + o.what + ": " + PutBackAndKept(o.restored, left) +
           LedgerPartSaid(o) +
           (t.part_undone_for.empty() ? "" : "; what it had written in the ledger folder " + t.part_undone_in +
                                                 " was undone there as the work of the data folder " +
                                                 t.part_undone_for + ", of which this one is a copy") +
           "....Check " + o.what +
           (o.part_gone_from.empty() ? "" : " in this data folder and in the ledger folder " + o.part_gone_from) +
           " before " + AgainWordsFor(o.what).doing + " it again !!";
}

// A message, and the journal it offers to deal with alone (a question) where a folder it waits
// for is lost for good.
struct Message {
    std::string title, text;
    const JournalOutcome* offer = nullptr;
};

// The units undone whole, with nothing of them on file: told in one message.
Message AllUndone(const std::vector<std::string>& whats) {
    return {"WORK UNDONE", "Err....A program stopped while writing " + Joined(whats) +
                               ": what it had begun to write was undone, and nothing of it is on file...." +
                               AgainWordsFor(whats).verb + " it again !!"};
}

// Undone whole in a copy of a data folder, whose part in the ledger folder was undone there as the
// work of the folder it was copied from.
Message UndoneInACopy(const Told& t) {
    const JournalOutcome& o = t.o;
    return {"WORK UNDONE", "Err....A program stopped while writing " + o.what +
                               ": what it had begun to write was undone, and nothing of it is on file. "
                               "This data folder is a copy of the data folder " + t.part_undone_for +
                               " that wrote it: what it had written in the ledger folder " + t.part_undone_in +
                               " was undone there as that folder's work, which it "
                               "is told of when a program starts there...." +
                               AgainWordsFor(o.what).verb + " it again !!"};
}

// A part undone in its ledger folder alone, as the clerk asked, its data folder lost for good.
Message PartUndoneAsAsked(const JournalOutcome& o) {
    return {"WORK UNDONE", "Err....As asked, what a program working on the data folder " + o.data_folder +
                               " had written in the ledger folder " + o.ledger_folder + " while writing " + o.what +
                               " was undone there....Should that data folder come back: "
                               "where it had not saved " + o.what + ", a program started "
                               "there undoes the rest of it; where it had, that folder "
                               "keeps it, and its start says that the ledger folder lost "
                               "its posting !!"};
}

// A committed unit whose part was undone in its ledger folder from elsewhere: the ledger folder
// lost the posting.
Message PostingLost(const JournalOutcome& o) {
    return {"LEDGER POSTING UNDONE",
            "Err...." + Capitalized(o.what) + " was saved in this data folder, but what it "
            "had written in the ledger folder " + o.ledger_folder + " was undone there "
            "from elsewhere: at another yard's start, on its clerk's word that this data "
            "folder was lost for good, or at the start of a copy of this data folder while "
            "this one was away....It stays on file here: have its posting made again in "
            "the ledger folder " + o.ledger_folder + " !!"};
}

// A committed unit's journal let go, as the clerk asked, its ledger folder lost for good.
Message JournalLetGo(const JournalOutcome& o) {
    return {"JOURNAL LET GO",
            "Err....As asked, the journal " + o.journal + " of " + o.what + " was let go: "
            "it is whole in this data folder, and nothing waits for the ledger folder " +
            o.ledger_folder + " any more....Should that folder come back still holding "
            "the journal of its posting, that posting is kept and finished there, as "
            "saved !!"};
}

// The ledger folder back after its unit's journal was let go as committed (JournalLetGo): its
// posting found there and finished as saved, whole in both folders.
Message FinishedAfterLetGo(const JournalOutcome& o) {
    return {"WORK FINISHED",
            "The ledger folder " + o.ledger_folder + " is back, and the posting of " + o.what +
                (o.this_data_folder ? "" : " (the work of the data folder " + o.data_folder + ")") +
                ", whose journal was let go when that folder was given up as lost, was found there and "
                "finished as it was saved: the work is whole in both folders....Nothing of it is to be "
                "entered again."};
}

// The ledger folder's part undone now that that folder is back, its data folder's part undone
// there alone when the ledger folder was given up as lost: nothing of it is left on file.
Message UndoneInBothFolders(const JournalOutcome& o) {
    const AgainWords again = AgainWordsFor(o.what);
    const std::string both = "nothing of it is on file in either folder....";
    return {"WORK UNDONE",
            PartAlone(o) && !o.this_data_folder
                ? "Err....A program working on the data folder " + o.data_folder + " stopped while "
                  "writing " + o.what + ": what it had written in the ledger folder " + o.ledger_folder +
                  " was undone, and what it had written in that data folder had been undone there when "
                  "this ledger folder was given up as lost, so " + both + "It is to be " + again.done +
                  " again there, not here, unless it was " + again.done + " again since !!"
                : "Err....What a program had written in the ledger folder " + o.ledger_folder +
                  " while writing " + o.what + " was undone there now that that folder is back; what "
                  "it had written in this data folder had been undone here when that folder was given "
                  "up as lost, so " + both + again.verb + " it again, unless it was " + again.done +
                  " again since !!"};
}

// Another data folder's part undone in the ledger folder, its unit never saved.
Message NeverSavedThere(const JournalOutcome& o) {
    return {"WORK UNDONE", "Err....A program working on the data folder " + o.data_folder +
                               " stopped while writing " + o.what +
                               ", before it was saved: what it had begun in the ledger "
                               "folder " + o.ledger_folder +
                               " was undone, and nothing of it is on file....It is to be " +
                               AgainWordsFor(o.what).done + " again there, not here !!"};
}

// Undone here alone, as the clerk asked, its ledger folder lost for good.
Message UndoneHereAsAsked(const JournalOutcome& o) {
    return {"WORK UNDONE", "Err....As asked, what a program had written in this data "
                           "folder while writing " + o.what + " was undone here alone, "
                           "and nothing of it is on file here....Should the ledger "
                           "folder " +
                               o.ledger_folder + " come back, the next program started "
                               "on a yard that names it undoes what it had written there...." +
                               AgainWordsFor(o.what).verb + " it again !!"};
}

// Undone here, its part in the ledger folder undone there already from elsewhere.
Message PartUndoneFromElsewhere(const JournalOutcome& o) {
    return {"WORK UNDONE", "Err....A program stopped while writing " + o.what +
                               ": what it had begun to write here was undone, and what it "
                               "had written in the ledger folder " + o.part_found_undone +
                               " had been undone there already from elsewhere (at another "
                               "yard's start, or at the start of a copy of this data "
                               "folder), so nothing of it is on file...." +
                               AgainWordsFor(o.what).verb + " it again !!"};
}

// Another data folder's work, undone in the ledger folder they share: its own clerk is told at its
// start, and nothing of this clerk's is to be entered again.
Message AnotherDataFoldersWork(const JournalOutcome& o) {
    return {"WORK UNDONE", "Err....A program working on the data folder " + o.data_folder +
                               " stopped while writing " + o.what + ": what it had written in "
                               "the ledger folder " + o.ledger_folder + " was undone....Nothing "
                               "of this data folder's work was undone, and nothing is to be " +
                               AgainWordsFor(o.what).done + " again here: the data folder " + o.data_folder +
                               " is told of it when a program starts there !!"};
}

// A journal this user cannot open: every file of its folder waits for it.
Message FolderWaits(const JournalOutcome& o) {
    return {"WORK WAITING TO BE UNDONE",
            "Err....The journal " + o.journal + " may hold work a program stopped while "
            "writing, and it cannot be undone: " + o.why + "....No program can write the "
            "files of its folder until it is undone: start this program again once that "
            "is mended !!"};
}

// A committed unit's journal that waits for its part's folder, with the question whether to let
// it go.
Message WaitsToBeFinished(const JournalOutcome& o) {
    return {"WORK WAITING TO BE FINISHED",
            "Err...." + Capitalized(o.what) + " is saved in this data folder, but the journal " + o.journal +
                " of its work stays until its posting in the ledger folder is finished: " + o.why +
                "....It keeps nothing from being written meanwhile....If that ledger folder "
                "is lost for good, or the folder at its path is it with its identity file lost and made "
                "again since, nothing of it is left to do here: Yes lets the journal go (should that "
                "ledger folder come back still holding the journal of its posting, that posting is kept "
                "and finished there). Let the journal go now?",
            &o};
}

// Work that waits for a folder that is not to be found, or not the one, with the question whether
// that folder is lost for good: what the clerk is told, what is said where another folder is at
// its path, and the question.
Message AskedWhetherLost(const Told& t, const std::string& told, const std::string& another_at_path,
                         const std::string& question) {
    return {"WORK WAITING TO BE UNDONE",
            WaitingLeadIn(t.o, t.undone_too) + told + (t.o.folder_at_path ? another_at_path : "") + question, &t.o};
}

// A part that waits for its data folder, with the question whether to undo it in the ledger
// folder alone.
Message PartWaitsForItsDataFolder(const Told& t) {
    const JournalOutcome& o = t.o;
    return AskedWhetherLost(t,
                            "No program can write the files it names until it is undone: this yard's saves "
                            "that write them are refused until then. Put that data folder, or a backup of it, "
                            "back at its place and start a program there....If it is lost for good (its disk "
                            "or workstation gone, and no backup of it), not only off or not mounted here, its "
                            "work can be undone in the ledger folder alone: Yes takes " + o.what + " out of "
                            "the ledger folder even where it was saved on that workstation.",
                            " The folder now at " + o.data_folder + " is another one (this "
                            "workstation's own data folder, it may be): the question is not "
                            "about it.",
                            " Undo it there now?");
}

// A unit's journal that waits for its part's folder, with the question whether to undo this data
// folder's files alone.
Message UnitWaitsForItsLedgerFolder(const Told& t) {
    return AskedWhetherLost(t,
                            "No program can write the files it names until it is undone....If that "
                            "ledger folder is lost for good (and no backup of it), what it wrote in this data "
                            "folder can be undone here alone: Yes puts this data folder's files back as they "
                            "were before it, and what it wrote in that ledger folder is undone there should it "
                            "come back.",
                            " The folder now at its path is another one: the question is not about it.",
                            " Undo it here now?");
}

// Work that waits to be undone: for what the clerk is to mend first, or, where the wait is only
// passing (another program undoes it, or holds one of its files, this moment), for a moment.
Message WorkWaits(const Told& t) {
    return {"WORK WAITING TO BE UNDONE",
            WaitingLeadIn(t.o, t.undone_too) + "No program can write the files it names until it is undone: start "
                                               "this program again " +
                (t.o.passing ? "in a moment !!" : "once that is mended !!")};
}

// A journal not used: nothing was undone with it, and it is to be removed once its files are
// checked.
Message NotUsed(const Told& t) {
    const JournalOutcome& o = t.o;
    return {"JOURNAL NOT USED",
            "Err....The journal " + o.journal + " was not used: " + o.why + ". Nothing was undone" +
                (t.undone_too.empty() ? "" : " with it (" + Joined(t.undone_too) + ")") + "....Have " +
                (o.named.empty() ? std::string("the files it names") : Joined(o.named)) +
                " checked, then remove the journal" +
                (o.parts.empty() ? std::string() : " and the journal " + Joined(o.parts) + " of its work") + " !!"};
}

// The message of a unit whose journals undid something, by what became of it; none where it is
// told with the others undone whole (AllUndone).
std::optional<Message> UndoneMessage(const Told& t) {
    const JournalOutcome& o = t.o;
    if (!t.part_undone_for.empty() && Weight(o) == 0) return UndoneInACopy(t);
    if (Weight(o) == 0) return std::nullopt;
    if (o.undone_on_request) return PartUndoneAsAsked(o);
    if (o.posting_lost) return PostingLost(o);
    if (o.committed && o.unit_alone) return JournalLetGo(o);
    if (o.finished_after_let_go) return FinishedAfterLetGo(o);
    if (o.unit_undone_before) return UndoneInBothFolders(o);
    if (PartAlone(o) && NeverWritten(o)) return NeverSavedThere(o);
    if (!o.left.empty() || !o.part_left_in.empty() || o.unit_journal_gone || !o.part_gone_from.empty())
        return Message{"WORK UNDONE IN PART", UndoneInPart(t)};
    if (o.unit_alone) return UndoneHereAsAsked(o);
    if (!o.part_found_undone.empty()) return PartUndoneFromElsewhere(o);
    return AnotherDataFoldersWork(o);
}

// The message of a unit whose work waits, by what it waits for and what the clerk may be asked.
Message WaitingMessage(const Told& t) {
    const JournalOutcome& o = t.o;
    if (o.whole_folder) return FolderWaits(o);
    switch (o.may_undo_alone) {
        case AloneOffer::Finish: return WaitsToBeFinished(o);
        case AloneOffer::Part: return PartWaitsForItsDataFolder(t);
        case AloneOffer::Unit: return UnitWaitsForItsLedgerFolder(t);
        case AloneOffer::None: break;
    }
    return WorkWaits(t);
}

std::optional<Message> MessageOf(const Told& t) {
    switch (t.o.kind) {
        case JournalOutcome::Kind::Undone: return UndoneMessage(t);
        case JournalOutcome::Kind::Waiting: return WaitingMessage(t);
        case JournalOutcome::Kind::Refused: return NotUsed(t);
    }
    return std::nullopt;
}

// The messages of the units told, in their order, those undone whole with nothing of them on file
// first, in one message.
std::vector<Message> Messages(const std::vector<Told>& told) {
    std::vector<Message> messages;
    std::vector<std::string> undone;
    for (const Told& t : told)
        if (Weight(t.o) == 0 && t.part_undone_for.empty()) undone.push_back(t.o.what);
    if (!undone.empty()) messages.push_back(AllUndone(undone));
    for (const Told& t : told)
        if (std::optional<Message> m = MessageOf(t)) messages.push_back(std::move(*m));
    return messages;
}

}  // namespace

std::vector<std::pair<std::string, std::string>> RecoveryMessages(const Recovery& recovery) {
    std::vector<std::pair<std::string, std::string>> out;
    const std::vector<Told> told = OnePerUnit(recovery);
    for (Message& m : Messages(told)) out.emplace_back(std::move(m.title), std::move(m.text));
    return out;
}

namespace recovery {

std::pair<std::string, std::string> VerdictWaitsMessage(const JournalOutcome& o, Reader reader) {
    if (o.kind == JournalOutcome::Kind::Refused) {
        std::pair<std::string, std::string> told = RecoveryMessages(Recovery{{o}}).front();
        if (reader == Reader::Start && told.second.ends_with(" !!"))
            told.second = told.second.substr(0, told.second.size() - 3) +
                          " before this program is started again: it reads those files as it starts, and ends here, "
                          "having shown nothing of them and written nothing !!";
        return told;
    }
    if (reader == Reader::Start)
        return {"WORK WAITING TO BE UNDONE",
                WaitingLeadIn(o) + "The files it names are not damaged, but this program reads them as it starts, "
                                   "and cannot read them until that work is undone: it ends here, having shown "
                                   "nothing of them and written nothing. " +
                    (o.passing ? "Start it again in a moment !!" : "Start it again once that is mended !!")};
    return {"WORK WAITING TO BE UNDONE",
            WaitingLeadIn(o) + "The files it names are not damaged, but cannot be read until it is undone: nothing "
                               "was loaded or written. " +
                (o.passing ? "Try again in a moment !!" : "Try again once that is mended !!")};
}

namespace {

// The files' plain names, for a message.
std::vector<std::string> PlainNames(const std::vector<std::string>& paths) {
    std::vector<std::string> names;
    for (const std::string& p : paths) names.push_back(ShownJournalText(NameOf(p)));
    return names;
}

// How a message that nothing was read ends, by who read.
std::string NothingReadEnding(Reader reader) {
    if (reader == Reader::Start)
        return "This program reads them as it starts, and ends here, having shown nothing of them and written "
               "nothing. Start it again in a moment !!";
    return "Nothing was loaded or written: try again in a moment !!";
}

}  // namespace

std::pair<std::string, std::string> SavingMessage(const std::string& what, const std::vector<std::string>& named,
                                                  Reader reader) {
    return {"ANOTHER PROGRAM IS SAVING",
            "Err....Another program is saving " + (what.empty() ? std::string("its work") : what) + " over " +
                Joined(PlainNames(named)) + " at this moment, and has not ended yet....The files are not damaged, "
                "but cannot be read before it ends. " + NothingReadEnding(reader)};
}

std::pair<std::string, std::string> NeverReadWholeMessage(const std::vector<std::string>& files, Reader reader,
                                                          bool written) {
    const std::string who = written ? "Another program kept saving over " + Joined(PlainNames(files))
                                    : "Other programs kept saving, stopping or ending in the folder of " +
                                          Joined(PlainNames(files));
    return {"ANOTHER PROGRAM IS SAVING",
            "Err...." + who + " while they were read, each time they were read....The files are not damaged, but "
            "could not be read whole. " + NothingReadEnding(reader)};
}

}  // namespace recovery

void ShowRecovery(const Recovery& recovery) {
    const std::vector<Told> told = OnePerUnit(recovery);
    for (const Message& m : Messages(told)) {
        if (!m.offer) {
            MsgBox(m.text, mb::Exclamation, m.title);
            continue;
        }
        if (MsgBox(m.text, mb::YesNo | mb::Exclamation | mb::DefaultButton2, m.title) == mb::Yes)
            ShowRecovery(UndoAlone(*m.offer));
    }
}

void RaiseBlockedByJournal(const JournalOutcome& journal) {
    throw RuntimeError(err::PermissionDenied, StandardErrorDescription(err::PermissionDenied) + " (" +
                                                  journal.journal + ": the work of a stopped program, " +
                                                  journal.what + ", waits to be undone: " + journal.why + ")");
}

}  // namespace corvane
