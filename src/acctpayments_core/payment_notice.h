#pragma once
// A message box the work asks its screen to show: prompt, style and title as the message box
// takes them (an empty title shows the program's name).
#include <string>

namespace corvane {

struct PaymentNotice {
    std::string prompt;
    int style = 0;
    std::string title;
};

}  // namespace corvane
