/*
 * Runs the registered self tests inside a temporary setup of asset folders and a small display,
 * then asks the program to end with a status that reflects the failures. The option handler starts
 * the run, and runTests does the work and returns the count. TestEnvironment ties the clean-up to
 * scope, so the asset manager and display are restored however the run ends.
 */
#include "apps/pebblewick/kernel/testrunner.h"

#include <cstring>

#include "apps/pebblewick/kernel/settings.h"
#include "apps/pebblewick/settings/displaysettings.h"
#include "apps/pebblewick/tests/testregistry.h"
#include "apps/pebblewick/tests/testresult.h"
#include "quarn/assets/assetmanager.h"
#include "quarn/assets/providers/directoryprovider.h"
#include "quarn/core/assert.h"
#include "quarn/core/system/posix/posixplatform.h"
#include "quarn/framework/optionparser.h"
#include "quarn/graphics/display.h"
#include "quarn/graphics/displaymode.h"

namespace quarn::pebblewick::kernel {

namespace {

// The folders the self tests load their scripts, textures and shaders from.
quarn::assets::AssetProviderCompositeRefPtr makeTestProviders()
{
    // These paths are relative, so the working directory must be the installation's before the
    // tests run.
    static const char* const DIRECTORIES[] = {"assets/scripts",  "assets/scripts/luaquarn",
                                              "assets/textures", "assets/textures/hatch",
                                              "assets/textures/placeholders", "assets/shaders"};
    quarn::assets::AssetProviderCompositeRefPtr composite(new quarn::assets::AssetProviderComposite());
    for (const char* directory : DIRECTORIES)
        composite->addProvider(new quarn::assets::DirectoryProvider(directory));
    return composite;
}

// Takes the providers out of the asset manager and closes the display again,
// also when the run ends by an exception.
class TestEnvironment
{
public:
    explicit TestEnvironment(const quarn::assets::AssetProviderCompositeRefPtr& providers) : m_providers(providers)
    {
        // The folders are added as one composite, so a single removal takes them all out again.
        quarn::assets::AssetManager::instanceMutable().getProviderComposite().addProvider(m_providers);
    }
    ~TestEnvironment()
    {
        quarn::assets::AssetManager::instanceMutable().getProviderComposite().removeProvider(m_providers.get());
        if (quarn::graphics::Display::displayCreated())
            quarn::graphics::Display::instance().close();
    }
    // A copy's destructor would remove the providers and close the display while the original
    // still needs them.
    TestEnvironment(const TestEnvironment&) = delete;
    TestEnvironment& operator=(const TestEnvironment&) = delete;

private:
    quarn::assets::AssetProviderCompositeRefPtr m_providers;
};

} // namespace

// Settings declares the same option, but there it only sets "game.runTests" and so the
// non-interactive mode. Here it starts the run.
void TestRunner::declareOptions(quarn::framework::OptionParser& parser) { parser.addBoolOption("runtests"); }

void TestRunner::handleOption(const char* name, int, const void*, quarn::framework::OptionMap&)
{
    if (std::strcmp(name, "runtests") == 0)
        requestExit(exitCodeForFailures(runTests()));
}

int TestRunner::runTests()
{
    // A failed assertion is a failed test, unless someone is there to look.
    if (!quarn::posix::isDebuggerAttached())
        quarn::core::Assert::setAssertExceptionHandlers();
    quarn::graphics::Display* display = Settings::instance().getDisplaySettings().createDisplay();
    // Set up before the display is opened, so that the providers are taken out again even when
    // opening throws.
    TestEnvironment environment(makeTestProviders());
    display->open(quarn::graphics::DisplayMode(320, 240, false, 0));

    quarn::unittest::StdErrResult result;
    quarn::unittest::TestRegistry& registry = quarn::unittest::TestRegistry::instance();
    registry.runAll(result);
    // The count lives in the result, not in the registry, so clearing doesn't lose it.
    registry.clear();
    return result.getFailures();
}

} // namespace quarn::pebblewick::kernel
