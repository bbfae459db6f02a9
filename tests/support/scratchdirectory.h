#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

namespace quarn::test {

// Removes the scratch directories a test made once the test has ended.
class ScratchDirectoryRemover : public ::testing::EmptyTestEventListener
{
public:
    static ScratchDirectoryRemover& install()
    {
        static ScratchDirectoryRemover* remover = [] {
            auto* made = new ScratchDirectoryRemover;
            ::testing::UnitTest::GetInstance()->listeners().Append(made);
            return made;
        }();
        return *remover;
    }
    void add(const std::filesystem::path& path) { m_paths.push_back(path); }

    void OnTestEnd(const ::testing::TestInfo&) override
    {
        std::error_code ignored;
        for (const std::filesystem::path& path : m_paths)
            std::filesystem::remove_all(path, ignored);
        m_paths.clear();
    }

private:
    std::vector<std::filesystem::path> m_paths;
};

// A directory of the current test's own below the system's temporary folder,
// emptied first so that a crashed earlier run leaves nothing behind, and
// removed when the test ends. The process id keeps parallel test processes
// apart.
inline std::filesystem::path freshScratchDirectory(const std::string& prefix)
{
    std::filesystem::path path = std::filesystem::temp_directory_path() /
                                 (prefix + "_" + std::to_string(getpid()) + "_" +
                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
    ScratchDirectoryRemover::install().add(path);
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
