// The layered settings registry and the settings Lua module.
#include <cstdlib>
#include <string>

#include "apps/pebblewick/kernel/settings.h"
#include "apps/pebblewick/settings/settingshandler.h"
#include "apps/pebblewick/settings/settingsregistry.h"
#include "apps/pebblewick/tests/testcase.h"
#include "apps/pebblewick/tests/testcheck.h"
#include "apps/pebblewick/tests/testresult.h"
#include "quarn/modules/lua/luascript.h"

namespace quarn::pebblewick::selftests {

namespace {

using quarn::pebblewick::settings::SettingsRegistry;
using quarn::unittest::TestCase;
using quarn::unittest::TestResult;

// Remembers the last value it was told for two keys and ignores the others, so a check on its
// fields shows whether a notification arrived, not what the registry holds.
class TestHandler : public quarn::pebblewick::settings::SettingsHandler
{
public:
    void settingChanged(const std::string& key, const std::string& value) override
    {
        if (key == "test.intValue")
            intValue = std::atoi(value.c_str());
        else if (key == "test.stringValue")
            stringValue = value;
    }

    // Starts at 0, a value the test never sets, so reading 42 proves that the handler was called.
    int intValue = 0;
    std::string stringValue;
};

// The newest layer hides the ones below without overwriting them: 23 covers 42, and popping the
// upper layer brings 42 back.
class RegistryChainTest : public TestCase
{
public:
    RegistryChainTest() : TestCase("RegistryChainTest") {}
    void run(TestResult& testResult) override
    {
        SettingsRegistry chain;
        // The value is set on the layer that pushLayer returns, so each of the two layers is sure
        // to have its own.
        chain.pushLayer("test").setValue("test.intValue", "42");
        chain.pushLayer("test2").setValue("test.intValue", "23");
        QUARN_CHECK_EQUAL("23", chain.getValue("test.intValue"));
        chain.popLayer();
        QUARN_CHECK_EQUAL("42", chain.getValue("test.intValue"));
    }
};

class RegistryChainWithHandlersTest : public TestCase
{
public:
    RegistryChainWithHandlersTest() : TestCase("RegistryChainWithHandlersTest") {}
    void run(TestResult& testResult) override
    {
        // Declared before the registry, which is given its address, and so destroyed after it.
        TestHandler handler;
        SettingsRegistry registry;
        registry.addListener(&handler);
        registry.pushLayer("test");
        // Set through the registry rather than on a layer, since the listener was added to the
        // registry.
        registry.setValue("test.intValue", "42");
        QUARN_CHECK_EQUAL(42, handler.intValue);
        registry.pushLayer("test2");
        registry.setValue("test.intValue", "23");
        QUARN_CHECK_EQUAL(23, handler.intValue);
    }
};

// Checks the Lua module in both directions: values set in C++ are read by the script, and values
// the script assigns are read back in C++.
class ScriptSettingsTest : public TestCase
{
public:
    ScriptSettingsTest() : TestCase("ScriptSettingsTest") {}
    void run(TestResult& testResult) override
    {
        // Not a registry of the test's own but the one the kernel hands out, so that the script
        // and the test meet in the same place. The keys are not removed afterwards.
        SettingsRegistry& settingsRegistry = kernel::Settings::registryMutable();
        settingsRegistry.setValue("foo", "bar");
        settingsRegistry.setValue("x.y.z", "a");
        // The repetition is deliberate input: setting an equal value again must leave the key
        // readable.
        settingsRegistry.setValue("x.y.z", "a");
        settingsRegistry.setBoolValue("maybe", false);
        settingsRegistry.setValue("maybe2", "0");
        settingsRegistry.setValue("maybe3", "true");
        quarn::lua::LuaScriptRefPtr script(new quarn::lua::LuaScript());
        // The search path is relative, so the working directory has to be the one that contains
        // assets. In Lua every string counts as true and '42' is not equal to 42, so the asserts
        // on maybe and test also require the module to convert types, not just to pass text on.
        script->loadString("package.path = package.path .. ';./assets/scripts/?.lua'\n"
                           "require 'settings'\n"
                           "assert(settings.foo == 'bar')\n"
                           "assert(settings.x.y.z == 'a')\n"
                           "settings.test = 42\n"
                           "assert(settings.test == 42)\n"
                           "settings.a = { b = { c = 'x' } }\n"
                           "assert(settings.a.b.c == 'x')\n"
                           "assert(not settings.maybe)\n"
                           "assert(settings.maybe3)\n",
                           "");
        script->run();
        // The number comes back as text, and the nested table { b = { c = 'x' } } assigned to a
        // has become the dotted key "a.b.c".
        QUARN_CHECK_EQUAL("42", settingsRegistry.getValue("test"));
        QUARN_CHECK_EQUAL("x", settingsRegistry.getValue("a.b.c"));
    }
};

RegistryChainTest s_registryChain;
RegistryChainWithHandlersTest s_registryChainWithHandlers;
ScriptSettingsTest s_scriptSettings;

} // namespace

} // namespace quarn::pebblewick::selftests
