#pragma once
// Programs register their start-up form here, so that the scenario runner, the screenshot
// tool and each program's main can start any of them by name without knowing them:
//
//   class TickEntry : public Program {            // owns the program's forms and globals
//   public:
//       explicit TickEntry(Application& app) : frmTckt(app, *this), popVEND1(app, frmTckt) {}
//       Form& StartupForm() override { return frmTckt; }
//       FrmTckt frmTckt;
//       PopVend popVEND1;
//   };
//   CORVANE_PROGRAM("tickentry", TickEntry)
//
// The registration is a static object of the program's library; the tools link each program
// library whole so that it is kept.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace corvane {

class Application;
class Form;

class Program {
public:
    virtual ~Program() = default;
    virtual Form& StartupForm() = 0;
    // Starts the program: shows the start-up form (its Load event does the start-up work).
    virtual void Start();
};

using ProgramFactory = std::function<std::unique_ptr<Program>(Application&)>;

bool RegisterProgram(const std::string& name, ProgramFactory factory);
// nullptr when no program of that name is linked in.
std::unique_ptr<Program> CreateProgram(const std::string& name, Application& app);
std::vector<std::string> ProgramNames();

}  // namespace corvane

#define CORVANE_PROGRAM_CONCAT2(a, b) a##b
#define CORVANE_PROGRAM_CONCAT(a, b) CORVANE_PROGRAM_CONCAT2(a, b)
#define CORVANE_PROGRAM(name, Type)                                                          \
    namespace {                                                                              \
    [[maybe_unused]] const bool CORVANE_PROGRAM_CONCAT(corvane_program_registered_, __LINE__) = \
        ::corvane::RegisterProgram(name, [](::corvane::Application& app) {                  \
            return std::unique_ptr<::corvane::Program>(new Type(app));                       \
        });                                                                                  \
    }
