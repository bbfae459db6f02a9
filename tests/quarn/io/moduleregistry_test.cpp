/*
 * Checks the registry of loadable modules: built-in registration, search directories, loading
 * shared libraries from disk and hooks that run at exit. All tests in the process share one
 * registry, so the fixture removes the directories added through its helper, and tests that
 * register directly take theirs out themselves. Counts are therefore compared with a value read
 * beforehand, not with fixed totals.
 */
#include "quarn/io/moduleregistry.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "quarn/core/exception.h"
#include "quarn/core/system/library.h"
#include "tests/support/scratchdirectory.h"

namespace {

using quarn::io::ModuleRegistry;

// The registry is process-wide; each test puts back the directories it added.
class ModuleRegistryTest : public ::testing::Test
{
protected:
    // Runs after a failed assertion too, so a broken test leaves no directory to the next. In
    // tests without a scratch directory the path is empty and remove_all deletes nothing.
    void TearDown() override
    {
        for (const std::string& directory : m_added)
            registry().unregisterModuleDirectory(directory);
        std::filesystem::remove_all(m_temporary);
    }

    ModuleRegistry& registry() { return ModuleRegistry::instanceMutable(); }

    // Use this rather than the registry call wherever the directory should go at the end of the
    // test. It is recorded only after registration succeeded.
    void addDirectory(const std::string& directory)
    {
        registry().registerModuleDirectory(directory);
        m_added.push_back(directory);
    }

    // Only the latest path is kept for removal, so a test should call this once.
    std::filesystem::path temporaryDirectory()
    {
        m_temporary = quarn::test::freshScratchDirectory("quarn_modules");
        return m_temporary;
    }

private:
    std::vector<std::string> m_added;
    std::filesystem::path m_temporary;
};

TEST_F(ModuleRegistryTest, TypePrefixesAndStaticModules)
{
    EXPECT_FALSE(registry().hasModuleForType("quarn::openal::OpenALAudioDevice"));
    EXPECT_FALSE(registry().hasModuleForType("quarn::graphics::Texture"));
    // The repeated call must pass quietly and leave the module loaded.
    registry().registerCgModule();
    registry().registerCgModule();
    EXPECT_TRUE(registry().isModuleLoaded("cg"));

    // Without this the count of 2 below could include lookups that earlier tests missed.
    registry().registerModuleDirectory("unused"); // empties the misses
    registry().unregisterModuleDirectory("unused");
    EXPECT_EQ(nullptr, registry().loadModule("tinyxml"));
    EXPECT_EQ(nullptr, registry().loadModule("tinyxml"));
    EXPECT_EQ(2u, registry().getMissingModuleCount());
    EXPECT_EQ(nullptr, registry().loadReflectorLibrary("reflectors"));
    EXPECT_TRUE(ModuleRegistry::isAlive());
}

TEST_F(ModuleRegistryTest, DirectoriesRegisterAndUnregister)
{
    std::size_t before = registry().getModuleDirectories().size();
    registry().registerModuleDirectory("twice");
    registry().registerModuleDirectory("twice");
    EXPECT_EQ(before + 2, registry().getModuleDirectories().size());
    // Duplicates are stored, which is why the count rose by 2, but one call removes every copy of
    // the name.
    registry().unregisterModuleDirectory("twice");
    EXPECT_EQ(before, registry().getModuleDirectories().size());

    registry().registerExecutablePath();
    std::size_t withExecutable = registry().getModuleDirectories().size();
    // Unlike registerModuleDirectory, this adds its directory just once. The count is taken after
    // the first call, so the check also holds if the path was there already.
    registry().registerExecutablePath();
    EXPECT_EQ(withExecutable, registry().getModuleDirectories().size());
    EXPECT_EQ(QUARN_BINARY_DIR "/tests", registry().getModuleDirectories().back());
    // Not added through addDirectory, so TearDown would leave it in place.
    registry().unregisterModuleDirectory(registry().getModuleDirectories().back());

    registry().loadModules(); // no module libraries in the remaining directories
}

TEST_F(ModuleRegistryTest, ModuleLibraryIsFoundAndLoaded)
{
    addDirectory(QUARN_TEST_MODULE_DIR);
    registry().loadModules();
    // A library found by the directory walk is known under its full path, so this string must
    // match directory, slash and file name exactly.
    std::string path = QUARN_TEST_MODULE_DIR "/testmod_x.so";
    ASSERT_TRUE(registry().isModuleLoaded(path));
    ModuleRegistry::Module* module = registry().loadModule(path);
    ASSERT_NE(nullptr, module);
    // The module holds its object under a more general type; only a Library can be asked for
    // symbols.
    auto* library = dynamic_cast<quarn::system::Library*>(module->object.get());
    ASSERT_NE(nullptr, library);
    // The cast must repeat the function's real signature, no arguments and an int result, because
    // neither compiler nor loader checks it.
    auto loadCount = reinterpret_cast<int (*)()>(library->getSymbol("quarnTestModuleLoadCount"));
    ASSERT_NE(nullptr, loadCount);
    EXPECT_EQ(1, loadCount()); // its static initializer ran once
    registry().loadModules();  // a second walk finds it loaded already
    EXPECT_EQ(1, loadCount());
}

TEST_F(ModuleRegistryTest, BrokenLibraryIsReported)
{
    std::filesystem::path directory = temporaryDirectory();
    // Both files hold plain text, but only the first has a name like testmod_x.so above; the walk
    // must not try ignored.so. Each temporary stream closes at the end of its statement, so the
    // text is written before loadModules runs.
    std::ofstream(directory / "brokenmod_y.so") << "not a shared library";
    std::ofstream(directory / "ignored.so") << "not a module";
    addDirectory(directory.string());
    try {
        registry().loadModules();
        FAIL() << "a broken module library went unreported";
    } catch (const quarn::core::Exception& error) {
        std::string message = error.getMessage();
        std::string expected = "Failed to load libraries: " + (directory / "brokenmod_y.so").string() + " (";
        // Position 0 means the message starts with the expected text; the reason after the
        // parenthesis is left open.
        EXPECT_EQ(0u, message.find(expected)) << message;
        EXPECT_EQ(std::string::npos, message.find("ignored.so")) << message;
    }
}

TEST_F(ModuleRegistryTest, ExitHooksRunNewestFirstWhenTheRegistryGoes)
{
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    // The statement runs in a child process, so neither the hooks nor the exit touch this
    // process's registry. std::exit destroys static objects, the registry among them, and that
    // runs the hooks. The pattern needs both lines in order; if isAlive were already false, "dead"
    // would be printed and the match would fail.
    EXPECT_EXIT(
        {
            registry().addExitHook([] { std::fputs("first hook\n", stderr); });
            registry().addExitHook([] {
                std::fputs(ModuleRegistry::isAlive() ? "second hook\n" : "dead\n", stderr);
            });
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "second hook\nfirst hook");
}

} // namespace
