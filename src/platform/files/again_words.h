#pragma once
// How a message tells the clerk to do a unit's work again, by what the unit is (its description,
// as the unit names itself and its journal keeps it): a period close is run again; a ticket, a
// vendor, a payment is entered again. The commit that ends in doubt and the start that undoes
// a unit both say it so; the commit whose files could not be put back says too that the unit
// was not saved (a close: did not end).
#include <string>
#include <vector>

namespace corvane {

// The period close's unit describes itself beginning with these words ("the period close (new
// period 04-01-11 to 04-30-11)").
inline constexpr const char* kPeriodCloseWork = "the period close";

struct AgainWords {
    std::string verb;   // to begin a sentence: "Enter", "Run"
    std::string doing;  // "entering", "running"
    std::string done;   // "entered", "run"
    std::string not_done;  // "was not saved", "did not end"
};

AgainWords AgainWordsFor(const std::string& what);
// What the clerk presses to do the unit again, for a box that says to do it again once a folder
// is back: a close is run again, a deletion deleted again (its unit describes itself beginning
// with "the deletion"), anything else saved again.
std::string PressAgainFor(const std::string& what);
// Of several units told in one message: their words where all are done again alike, else both
// ("Enter or run").
AgainWords AgainWordsFor(const std::vector<std::string>& whats);

}  // namespace corvane
