// The scenario script reader: any script run against the sample program, headless, on a
// scratch data folder. A script line that cannot run is reported, never a crash or a hang.
#include <cstdint>
#include <sstream>
#include <string>

#include "fuzz_input.h"
#include "platform/forms/application.h"
#include "platform/forms/driver.h"
#include "platform/forms/program.h"
#include "platform/forms/scenario.h"
#include "platform/files/record_file.h"
#include "platform/runtime/end_program.h"
#include "platform/runtime/msgbox.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace corvane;
    const auto& scratch = fuzz::Scratch();
    scratch.Clear();
    scratch.Write("VENDORS.TXT", "AGRI,AGRI SUPPLY CO\nBOB,BOB'S GRAIN\nCORN1,CORN GROWERS COOP\n");
    std::istringstream script(std::string(reinterpret_cast<const char*>(data), size));
    std::ostringstream out;
    SetProgramName("sampleprog");
    Application app;
    app.SetDataFolder(scratch.path());
    HeadlessDriver driver(app);
    std::unique_ptr<Program> program = CreateProgram("sampleprog", app);
    if (!program) return 0;
    try {
        RunScenario(driver, script, out, [&] { program->Start(); });
    } catch (const ProgramEnded&) {
    }
    CloseAllFiles();
    return 0;
}
