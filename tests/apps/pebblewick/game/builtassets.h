#pragma once

#include <filesystem>

namespace quarn::test {

// Copies the assets as the build left them in the source tree into
// <work>/assets, without the level caches and preloaders of earlier runs
// (assets/bin), so that a game started there bakes and writes only into its
// own copy. The caller names the tree, whose folder only it is told.
inline void copyBuiltAssets(const std::filesystem::path& sourceTree, const std::filesystem::path& work)
{
    namespace fs = std::filesystem;
    const fs::path source = sourceTree / "assets";
    fs::create_directories(work / "assets");
    for (const auto& entry : fs::directory_iterator(source))
        if (entry.path().filename() != "bin")
            fs::copy(entry.path(), work / "assets" / entry.path().filename(), fs::copy_options::recursive);
}

} // namespace quarn::test
