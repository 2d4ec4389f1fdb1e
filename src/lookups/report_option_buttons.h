#pragma once
// The option-button side of a screen's GetReportDefault and SaveReportDefault: an option of a
// report option block (common/report_options.h) is stored as the number of the button that
// is set, "1" for the first of its group, "2" for the second and so on.
#include <initializer_list>
#include <string>

namespace corvane {

class OptionButton;

// Sets the button that a stored code selects: codes 2 to n their own button, any other value
// (a blank record's 0 included) the first.
void SelectStoredOption(double code, std::initializer_list<OptionButton*> buttons);

// The code of the button that is set ("1" for the first), "" when none is.
std::string SelectedOptionCode(std::initializer_list<const OptionButton*> buttons);

}  // namespace corvane
