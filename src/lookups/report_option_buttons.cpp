/*
 * Moves report option codes to and from a group of option buttons. A code numbers the set button
 * from 1.
 */
#include "lookups/report_option_buttons.h"

#include "common/settings/report_options.h"
#include "platform/forms/controls.h"

namespace corvane {

void SelectStoredOption(double code, std::initializer_list<OptionButton*> buttons) {
    // OptionChoice maps the stored number to a button from 1 to the group's size.
    const int choice = OptionChoice(code, static_cast<int>(buttons.size()));
    (*(buttons.begin() + (choice - 1)))->SetValue(true);
}

std::string SelectedOptionCode(std::initializer_list<const OptionButton*> buttons) {
    int code = 1;
    for (const OptionButton* button : buttons) {
        // The first set button in the list gives the code.
        if (button->Value()) return std::to_string(code);
        ++code;
    }
    return "";
}

}  // namespace corvane
