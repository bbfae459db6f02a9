#pragma once

#include <string>

namespace quarn::io {

// Operations on normalised paths: "/" is the only separator, no "." components,
// no trailing separator except on a root ("/", "C:/", "//host/").
class FilePath
{
public:
    static void append(const std::string& path, std::string& result);
    static std::string normalize(const std::string& path);
    static std::string normalize(const char* path);
    static std::string join(const std::string& base, const std::string& path);
    // join for paths that come from data (asset, level or profile names): refuses
    // ".." components and absolute or drive paths, so the result stays below base.
    static std::string joinConfined(const std::string& base, const std::string& path);
    static std::string toNative(const std::string& path);
    static std::string normalizeToNative(const std::string& path);
    static std::string getFilename(const std::string& path);
    static std::string getParent(const std::string& path);
    static std::string removeFirstComponent(const std::string& path);
    static std::string getExtension(const std::string& name);
    static std::string removeExtension(const std::string& name);
    static bool isAbsolute(const std::string& path);
    static std::string makeAbsolute(const std::string& path);
    static std::string currentDirectory();
    static void collapseParents(std::string& path);
    static bool pathExists(const std::string& path);
};

} // namespace quarn::io
