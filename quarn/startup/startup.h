#pragma once

#include <string>
#include <vector>

namespace quarn::startup {

// One line of the start-up list: a module and the function that registers
// its types and sets up its tables, pools and seeds.
struct ModuleRegistration
{
    const char* module;
    void (*registerModule)();
};

// The modules in the order they register; a later module may rely on
// everything an earlier one set up, never the other way round.
const std::vector<ModuleRegistration>& moduleRegistrations();

// Runs the list once, on the thread that calls it first; later calls do
// nothing. A static initializer of this module calls it, so the programs
// and tests that link the module start with every registration done.
// Returns whether this call ran the list.
bool runStartup();

bool hasStarted();

// The modules whose registration has completed, in the order they ran.
const std::vector<std::string>& registeredModules();

} // namespace quarn::startup
