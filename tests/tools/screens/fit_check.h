#pragma once
// What a clerk would find cut or hidden in the shown windows: a window off the screen, a
// control outside its window or the frame it sits in, two controls over each other, a control
// squeezed below the height its text needs, a caption that does not fit.
#include <string>
#include <vector>

namespace corvane {

class Application;
class Form;
class QtBackend;

// Every fault of one shown form, each a sentence naming the control; empty when it fits.
std::vector<std::string> FitProblems(QtBackend& backend, const Form& form);

// The same for every form shown now, after the event loop has laid out what changed.
std::vector<std::string> ShownFormsFitProblems(QtBackend& backend, Application& app);

}  // namespace corvane
