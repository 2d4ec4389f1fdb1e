#pragma once
// Starting a program for people (each program's main is one call), and rendering a form to an
// image for reviews and smoke tests.
#include <string>

namespace corvane {

class Form;
class QtBackend;

// Runs the registered program `name` in Qt windows on the data folder of the executable's own
// folder; returns the process exit code when its last form is unloaded.
int RunQtProgram(const std::string& name, int argc, char** argv);

// Saves the window of a shown form as a PNG; false when it is not shown or cannot be written.
bool SaveFormImage(QtBackend& backend, const Form& form, const std::string& path);

}  // namespace corvane
