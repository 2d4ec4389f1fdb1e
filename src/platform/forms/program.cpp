/*
 * Maps program names to factories that static registrations fill, so tools can list the names
 * (sorted, since the map orders them) and create a program by name.
 */
#include "platform/forms/program.h"

#include <algorithm>
#include <map>

#include "platform/forms/form.h"

namespace corvane {
namespace {

std::map<std::string, ProgramFactory>& Registry() {
    // Built on first use, so registrations that run during other files' static initialization find
    // it ready.
    static std::map<std::string, ProgramFactory> registry;
    return registry;
}

}  // namespace

void Program::Start() { StartupForm().Show(); }

bool RegisterProgram(const std::string& name, ProgramFactory factory) {
    Registry()[name] = std::move(factory);
    return true;
}

std::unique_ptr<Program> CreateProgram(const std::string& name, Application& app) {
    auto it = Registry().find(name);
    if (it == Registry().end()) return nullptr;
    return it->second(app);
}

std::vector<std::string> ProgramNames() {
    std::vector<std::string> names;
    for (const auto& [name, factory] : Registry()) names.push_back(name);
    return names;
}

}  // namespace corvane
