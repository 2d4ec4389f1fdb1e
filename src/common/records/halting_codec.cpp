/*
 * Checks the width before CVL is reached, so a wrong-length field never gets CVL's
 * convert-after-warning behaviour.
 */
#include "common/records/halting_codec.h"

#include "common/records/codecs.h"
#include "platform/runtime/end_program.h"
#include "platform/runtime/msgbox.h"

namespace corvane {

int32_t CVLHalting(const std::string& text) {
    if (text.size() != 4) {
        MsgBox("Illegal Function Call", mb::OKOnly, "");
        EndProgram();
    }
    return CVL(text);
}

}  // namespace corvane
