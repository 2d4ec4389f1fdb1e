/*
 * Builds the exception a run-time error throws. Its what() text joins the number and the
 * description. The constructor that takes only a number, and Raise through it, take the
 * description from StandardErrorDescription.
 */
#include "platform/runtime/runtime_error.h"

namespace corvane {

// The base is built before description_, so the description is still whole when the message is
// joined, and only then is it moved into the member. For example, (53, "File not found") gives
// "run-time error 53: File not found".
RuntimeError::RuntimeError(int number, std::string description)
    : std::runtime_error("run-time error " + std::to_string(number) + ": " + description),
      number_(number),
      description_(std::move(description)) {}

// A number outside the table gives an empty description, so the message ends in ": ", as in
// "run-time error 999: ".
RuntimeError::RuntimeError(int number) : RuntimeError(number, StandardErrorDescription(number)) {}

std::string StandardErrorDescription(int number) {
    switch (number) {
        case 3: return "Return without GoSub";
        case 5: return "Invalid procedure call or argument";
        case 6: return "Overflow";
        case 7: return "Out of memory";
        case 9: return "Subscript out of range";
        case 10: return "This array is fixed or temporarily locked";
        case 11: return "Division by zero";
        case 13: return "Type mismatch";
        case 14: return "Out of string space";
        case 28: return "Out of stack space";
        case 52: return "Bad file name or number";
        case 53: return "File not found";
        case 54: return "Bad file mode";
        case 55: return "File already open";
        case 57: return "Device I/O error";
        case 58: return "File already exists";
        case 59: return "Bad record length";
        case 61: return "Disk full";
        case 62: return "Input past end of file";
        case 63: return "Bad record number";
        case 64: return "Bad file name";
        case 67: return "Too many files";
        case 68: return "Device unavailable";
        case 70: return "Permission denied";
        case 71: return "Disk not ready";
        case 74: return "Can't rename with different drive";
        case 75: return "Path/File access error";
        case 76: return "Path not found";
        case 482: return "Printer error";
        default: return "";
    }
}

// Never returns: the standard description is looked up and the RuntimeError is thrown to whatever
// trap catches it.
void Raise(int number) { throw RuntimeError(number); }

}  // namespace corvane
