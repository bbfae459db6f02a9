/*
 * Turns path text into one normal form and takes normalised paths apart again. The central step is
 * append, which reads a path component by component and writes it onto a result string; normalize
 * starts it from an empty string, join from a base. The functions that split a path search for "/"
 * alone, so backslashes have to be normalised away first. A ".." is carried along rather than
 * resolved, except directly below a root, until collapseParents cancels it against the name before
 * it.
 */
#include "quarn/io/filepath.h"

#include <cctype>

#include "quarn/core/system/platform.h"
#include "quarn/io/fileattributes.h"
#include "quarn/io/ioexception.h"

namespace quarn::io {

namespace {

bool isSeparator(char c) { return c == '/' || c == '\\'; }

// Where the body of a path starts: after a drive such as "C:".
std::size_t bodyStart(const std::string& path)
{
    return path.size() > 2 && path[0] != '/' && path[1] == ':' ? 2 : 0;
}

// A ".." directly below the root names the root itself.
void dropParentsAtRoot(std::string& result)
{
    // Each pass cuts one "..": "/../../a" becomes "/../a", then "/a". A name such as "..a" only
    // starts alike and ends the loop.
    std::size_t body = bodyStart(result);
    while (result.size() - body >= 3 && result.compare(body, 3, "/..") == 0) {
        if (result.size() - body == 3)
            result.erase(body + 1, 2);
        else if (result[body + 3] == '/')
            result.erase(body + 1, 3);
        else
            break;
    }
}

bool isBareHost(const std::string& result)
{
    // True for "//host" but not for "//host/": append uses it to add the root separator that a
    // host still lacks.
    return result.size() > 2 && result.compare(0, 2, "//") == 0 && result.find('/', 2) == std::string::npos;
}

// Index where the last component starts: 2 for "a/b" and for "C:a", 0 for "//host", whose slashes
// belong to the host. A path ending in "/" gives the index of that slash, so the file name of "/"
// is "/".
std::size_t filenamePosition(const std::string& path)
{
    if (path.empty())
        return 0;
    if (path.back() == '/')
        return path.size() - 1;
    std::size_t slash = path.rfind('/');
    if (slash != std::string::npos)
        return slash == 1 && path[0] == '/' ? 0 : slash + 1;
    // The search leaves out the last character, so the closing colon of "assets:" does not split
    // the name.
    std::size_t colon = path.size() >= 2 ? path.rfind(':', path.size() - 2) : std::string::npos;
    return colon == std::string::npos ? 0 : colon + 1;
}

// These separators belong to a root and must survive when getParent cuts the name off: "/a" gives
// "/", "C:/a" gives "C:/" and "//host/a" gives "//host/".
bool isRootSeparator(const std::string& path, std::size_t index)
{
    if (index == 0 || path[index - 1] == ':')
        return true;
    return path.compare(0, 2, "//") == 0 && index == path.find('/', 2);
}

} // namespace

void FilePath::append(const std::string& path, std::string& result)
{
    if (path.empty())
        return;
    // The path ends at the first NUL, line feed or carriage return. The length 3 is spelled out
    // because the set itself starts with a NUL, which would otherwise end it.
    std::string s = path.substr(0, path.find_first_of(std::string("\0\n\r", 3)));
    std::size_t n = s.size();
    std::size_t i = 0;

    if (n >= 2) {
        if (s[1] == ':' || s[n - 1] == ':') {
            std::size_t colon = s.find(':');
            result.append(s, 0, colon);
            result += ':';
            i = colon + 1;
        } else if (isSeparator(s[0]) && isSeparator(s[1])) {
            result += "//";
            for (i = 2; i < n && !isSeparator(s[i]); ++i)
                result += s[i];
        }
    }

    if (i < n && isSeparator(s[i])) {
        ++i;
        // A leading separator is written only where it completes a root. After an ordinary base it
        // is dropped and the loop below adds the joining "/", so "a" plus "/b" gives "a/b".
        if (result.empty() || result.back() == ':' || isBareHost(result))
            result += '/';
    }

    while (i < n) {
        // A lone "." stands for an empty relative path and gives way as soon as another component
        // follows: "./a" gives "a", while "." stays ".".
        if (result == ".")
            result.clear();
        if (s[i] == '.' && (i + 1 == n || isSeparator(s[i + 1]))) {
            if (result.empty())
                result += '.';
            ++i;
        } else {
            if (!result.empty() && result.back() != '/')
                result += '/';
            if (s.compare(i, 2, "..") == 0 && (i + 2 == n || isSeparator(s[i + 2]))) {
                result += "..";
                i += 2;
            } else {
                // The first character is taken even when it is a separator, so an
                // empty component survives as a doubled "/".
                result += isSeparator(s[i]) ? '/' : s[i];
                for (++i; i < n && !isSeparator(s[i]); ++i)
                    result += s[i];
            }
        }
        if (i < n && isSeparator(s[i]))
            ++i;
    }

    dropParentsAtRoot(result);
}

std::string FilePath::normalize(const std::string& path)
{
    std::string result;
    append(path, result);
    return result;
}

std::string FilePath::normalize(const char* path)
{
    return path ? normalize(std::string(path)) : std::string();
}

std::string FilePath::join(const std::string& base, const std::string& path)
{
    std::string result = base;
    append(path, result);
    return result;
}

std::string FilePath::joinConfined(const std::string& base, const std::string& path)
{
    // Judge the text the way append reads it: a leading separator makes it
    // absolute, a colon in the second or last place makes it a drive.
    std::string s = path.substr(0, path.find_first_of(std::string("\0\n\r", 3)));
    bool escapes = !s.empty() && (isSeparator(s[0]) || (s.size() >= 2 && (s[1] == ':' || s.back() == ':')));
    std::string relative = normalize(s);
    std::size_t start = 0;
    while (!escapes && start <= relative.size()) {
        std::size_t end = relative.find('/', start);
        if (end == std::string::npos)
            end = relative.size();
        // Whole components are compared, so "a/../b" is refused although its ".." could be
        // cancelled, while "a/..b" passes.
        escapes = relative.compare(start, end - start, "..") == 0;
        start = end + 1;
    }
    if (escapes)
        QUARN_THROW(IOException, "Path leaves its root directory", path);
    return join(base, relative);
}

std::string FilePath::toNative(const std::string& path)
{
    // The native form of this system uses "/" itself.
    return path;
}

std::string FilePath::normalizeToNative(const std::string& path) { return toNative(normalize(path)); }

std::string FilePath::getFilename(const std::string& path) { return path.substr(filenamePosition(path)); }

std::string FilePath::getParent(const std::string& path)
{
    std::size_t position = filenamePosition(path);
    if (position > 0 && path[position - 1] == '/' && !isRootSeparator(path, position - 1))
        --position;
    return normalize(path.substr(0, position));
}

std::string FilePath::removeFirstComponent(const std::string& path)
{
    if (path.empty())
        return path;
    // The search starts at 1 so that a leading "/" does not count as the end of the first
    // component: "/a/b" gives "b".
    std::size_t slash = path.find('/', 1);
    if (slash == std::string::npos)
        return path;
    return normalize(path.substr(slash + 1));
}

std::string FilePath::getExtension(const std::string& name)
{
    // The whole text is searched, so pass a file name rather than a path: "a.b/c" would give
    // "b/c". The result has no dot, and "x." gives an empty string just as "x" does.
    std::size_t dot = name.rfind('.');
    if (dot == std::string::npos)
        return std::string();
    std::string extension = name.substr(dot + 1);
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension;
}

// Without a dot rfind returns npos, and the name comes back whole.
std::string FilePath::removeExtension(const std::string& name) { return name.substr(0, name.rfind('.')); }

bool FilePath::isAbsolute(const std::string& path)
{
    if (path.empty())
        return false;
    if (path[0] == '/')
        return true;
    if (path.size() <= 2)
        return false;
    return (path[1] == ':' && path[2] == '/') || path.back() == ':';
}

std::string FilePath::makeAbsolute(const std::string& path)
{
    return isAbsolute(path) ? path : join(currentDirectory(), path);
}

std::string FilePath::currentDirectory()
{
    return normalize(quarn::system::Platform::instance().getCurrentDirectory());
}

// Cancels ".." components in place: in "a/b/../c" the match is at 3, start is 2 and end is 7,
// which leaves "a/c". A ".." with no name before it stays, as in "../a".
void FilePath::collapseParents(std::string& path)
{
    std::size_t body = bodyStart(path);
    std::size_t from = body;
    for (;;) {
        std::size_t match = path.find("/..", from);
        if (match == std::string::npos)
            break;
        from = match + 1;
        if (match + 3 < path.size() && path[match + 3] != '/')
            continue;
        if (match == body)
            continue; // nothing before it to cancel
        std::size_t slash = path.rfind('/', match - 1);
        std::size_t start = slash == std::string::npos || slash < body ? body : slash + 1;
        std::string previous = path.substr(start, match - start);
        if (previous == ".." || previous == ".")
            continue;
        std::size_t end = match + 3 < path.size() ? match + 4 : match + 3;
        path.erase(start, end - start);
        // Resumes at the slash before the cut, since a further ".." may now follow an earlier
        // name: "a/b/../.." becomes "a/..", then an empty string, which ends as ".".
        from = start > body ? start - 1 : body;
    }
    if (path.empty()) {
        path = ".";
        return;
    }
    // Cutting the last component leaves its separator behind, so "a/b/.." is "a/" at this point;
    // the slash goes unless it is the root itself.
    bool root = path == "/" || (path.size() == 3 && path[1] == ':' && path[2] == '/');
    if (!root && path.size() > 1 && path.back() == '/')
        path.pop_back();
}

bool FilePath::pathExists(const std::string& path) { return exists(normalize(path)); }

} // namespace quarn::io
