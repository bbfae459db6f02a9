/*
 * Gives asset tests a scratch directory, helpers that write, read and date files in it, and a
 * captured log. SetUp makes the directory and attaches a buffer to the logger; TearDown detaches
 * the buffer and deletes the tree. A separate class switches the process's working directory for
 * as long as its object lives.
 */
#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "quarn/core/logger.h"
#include "quarn/io/filepath.h"
#include "tests/support/scratchdirectory.h"

namespace quarn::assets::test {

// A fresh directory tree per test, removed afterwards, and the log lines
// written meanwhile.
class AssetFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_root = quarn::test::freshScratchDirectory("quarn_assets");
        quarn::core::Logger::instance().addSink(quarn::core::Logger::ALL_LEVELS, &m_log);
    }
    void TearDown() override
    {
        // The logger outlives the fixture and was given a pointer to m_log, so the sink must be
        // gone before the buffer is destroyed.
        quarn::core::Logger::instance().removeSink(&m_log, quarn::core::Logger::ALL_LEVELS);
        std::filesystem::remove_all(m_root);
    }

    // path builds on this normalized form, which lets tests compare paths as plain text.
    std::string root() const { return quarn::io::FilePath::normalize(m_root.string()); }
    std::string path(const std::string& relative) const { return quarn::io::FilePath::join(root(), relative); }

    void write(const std::string& relative, const std::string& content = "x") const
    {
        quarn::test::writeFile(path(relative), content);
    }

    std::string read(const std::string& relative) const { return quarn::test::readFile(path(relative)); }

    bool exists(const std::string& relative) const { return std::filesystem::exists(path(relative)); }

    // Sets the file's modification time, seconds since 1970 and nanoseconds.
    void setTime(const std::string& relative, std::int64_t seconds, long nanoseconds = 0) const
    {
        // The first entry is the access time and the second the modification time; both get the
        // same value.
        timespec times[2] = {{seconds, nanoseconds}, {seconds, nanoseconds}};
        // On failure ASSERT_EQ returns from this helper only, and the calling test goes on.
        ASSERT_EQ(0, utimensat(AT_FDCWD, path(relative).c_str(), times, 0));
    }

    std::string log() const { return m_log.str(); }
    void clearLog() { m_log.str(std::string()); }
    bool logged(const std::string& text) const { return log().find(text) != std::string::npos; }

    std::filesystem::path m_root;
    std::stringbuf m_log;
};

// Makes the root the working directory for the test, for names that must be
// relative.
class WorkingDirectory
{
public:
    // The old directory is taken in the initializer, before the body changes it, because the
    // destructor has to return there.
    explicit WorkingDirectory(const std::string& directory) : m_previous(std::filesystem::current_path())
    {
        std::filesystem::current_path(directory);
    }
    ~WorkingDirectory() { std::filesystem::current_path(m_previous); }

private:
    std::filesystem::path m_previous;
};

} // namespace quarn::assets::test
