// A module library for the registry tests: its static initializer runs when
// the library is loaded, which the test observes through the exported function.
namespace {

int g_loadCount = 0;

struct Registration
{
    Registration() { ++g_loadCount; }
};

Registration g_registration;

} // namespace

extern "C" __attribute__((visibility("default"))) int quarnTestModuleLoadCount() { return g_loadCount; }
