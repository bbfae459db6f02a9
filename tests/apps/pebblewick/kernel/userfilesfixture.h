/*
 * Gives each test a fresh scratch directory with separate folders for work and user data, and
 * points the process at them through the working directory and the environment. Both belong to the
 * whole process, as do the cached data path, the retail flag and the logs, so SetUp saves or
 * resets them and TearDown puts them back. Derived fixtures must call both base methods.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "apps/pebblewick/kernel/filesystem.h"
#include "apps/pebblewick/kernel/logfile.h"
#include "apps/pebblewick/kernel/modeflags.h"
#include "quarn/core/logger.h"
#include "tests/support/scratchdirectory.h"

namespace quarn::test {

// Runs a test in a working directory of its own, with the user's data home
// in the scratch directory too, and puts everything back afterwards.
class UserFilesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Has to be read before current_path is changed below.
        m_previousDirectory = std::filesystem::current_path();
        scratch = freshScratchDirectory("userfiles");
        work = scratch / "work";
        dataHome = scratch / "data";
        std::filesystem::create_directories(work);
        std::filesystem::current_path(work);
        saveEnvironment("XDG_DATA_HOME", m_savedDataHome);
        saveEnvironment("APPDATA", m_savedAppData);
        // The folder is only named here and not created, so a test can see whether the code
        // creates it.
        setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
        // Keeps a value from the developer's own environment from deciding the data folder.
        unsetenv("APPDATA");
        pebblewick::kernel::filesystem::resetUserDataPath();
        pebblewick::kernel::isRetail = false;
    }

    void TearDown() override
    {
        // Comes first, so that no log file or folder lock is still held when the directory
        // changes.
        pebblewick::kernel::closeLogs(core::Logger::instance());
        pebblewick::kernel::filesystem::resetUserDataPath();
        pebblewick::kernel::isRetail = false;
        std::filesystem::current_path(m_previousDirectory);
        restoreEnvironment("XDG_DATA_HOME", m_savedDataHome);
        restoreEnvironment("APPDATA", m_savedAppData);
    }

    std::filesystem::path scratch;
    std::filesystem::path work;
    std::filesystem::path dataHome;

private:
    // An unset variable is kept as nullopt, apart from one that is set but empty, so that
    // restoring can unset it again.
    static void saveEnvironment(const char* name, std::optional<std::string>& saved)
    {
        const char* value = std::getenv(name);
        saved = value ? std::optional<std::string>(value) : std::nullopt;
    }
    static void restoreEnvironment(const char* name, const std::optional<std::string>& saved)
    {
        if (saved)
            setenv(name, saved->c_str(), 1);
        else
            unsetenv(name);
    }

    std::filesystem::path m_previousDirectory;
    std::optional<std::string> m_savedDataHome;
    std::optional<std::string> m_savedAppData;
};

} // namespace quarn::test
