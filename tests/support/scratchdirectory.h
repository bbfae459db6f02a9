#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace quarn::test {

// A directory of the current test's own below the system's temporary folder,
// emptied first so that a crashed earlier run leaves nothing behind. The
// process id keeps parallel test processes apart.
inline std::filesystem::path freshScratchDirectory(const std::string& prefix)
{
    std::filesystem::path path = std::filesystem::temp_directory_path() /
                                 (prefix + "_" + std::to_string(getpid()) + "_" +
                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
    return path;
}

// Writes a whole file, making its folders first.
inline void writeFile(const std::filesystem::path& path, const std::string& content)
{
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

inline std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace quarn::test
