#pragma once
// Message boxes answered from a script, noting how many record files the program had open
// while each box was up (no box should keep other programs out of a file it no longer needs).
#include <vector>

#include "platform/files/record_file.h"
#include "platform/runtime/msgbox.h"

namespace corvane::testing {

class BoxesNotingOpenFiles : public ScopedRecordingMessageBoxes {
public:
    int Show(const std::string& prompt, int style, const std::string& title) override {
        open_files.push_back(OpenFileCount());
        return RecordingMessageBoxes::Show(prompt, style, title);
    }
    std::vector<int> open_files;  // one entry per box shown
};

}  // namespace corvane::testing
