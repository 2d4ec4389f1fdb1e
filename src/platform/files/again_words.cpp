/*
 * Chooses the wording of a redo message from a unit's description: one beginning with
 * kPeriodCloseWork takes the run words, every other the entering words.
 */
#include "platform/files/again_words.h"

#include <string_view>

namespace corvane {
namespace {

const AgainWords kEntered{"Enter", "entering", "entered", "was not saved"};
const AgainWords kRun{"Run", "running", "run", "did not end"};

// A prefix test, so any text after the prefix, such as the new period, does not change the answer.
bool IsRun(const std::string& what) { return std::string_view(what).starts_with(kPeriodCloseWork); }

}  // namespace

AgainWords AgainWordsFor(const std::string& what) { return IsRun(what) ? kRun : kEntered; }

std::string PressAgainFor(const std::string& what) {
    if (IsRun(what)) return "run it again";
    if (std::string_view(what).starts_with("the deletion")) return "delete again";
    return "save again";
}

AgainWords AgainWordsFor(const std::vector<std::string>& whats) {
    bool run = false, entered = false;
    // Each description sets one flag; an empty list leaves both false and gets the entering words.
    for (const std::string& what : whats) (IsRun(what) ? run : entered) = true;
    if (run && entered)
        return {"Enter or run", "entering or running", "entered or run", "was not saved or did not end"};
    return run ? kRun : kEntered;
}

}  // namespace corvane
