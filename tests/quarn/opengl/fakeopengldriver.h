/*
 * Stands in for the OpenGL driver interface by answering queries from public containers that a
 * test fills and may change between calls. A missing entry gives null or zero, as an unanswered
 * query would. The extension count is derived from the indexed list, so the two cannot disagree.
 */
#pragma once

#include <GL/gl.h>
#include <GL/glext.h>

#include <map>
#include <string>
#include <vector>

#include "quarn/opengl/opengldriver.h"

namespace quarn::opengl::test {

// A driver made of strings and numbers, for the rules that depend on what the
// driver says about itself.
class FakeOpenGLDriver : public OpenGLDriver
{
public:
    // An absent key is reported as null, which differs from a present but empty string; tests
    // erase a key to get the former.
    std::map<unsigned, std::string> strings;
    std::map<unsigned, int> integers;
    std::map<unsigned, float> floats;
    // Served through the indexed query when set.
    std::vector<std::string> indexedExtensions;
    bool indexed = false;
    std::string windowSystemExtensions;
    // Counts the calls to drainErrors, since the fake has no error queue to empty.
    int drained = 0;

    // Replaces these four strings and leaves other entries, such as the shading language version,
    // as they were.
    void set(const char* vendor, const char* renderer, const char* version, const char* extensions)
    {
        strings[GL_VENDOR] = vendor;
        strings[GL_RENDERER] = renderer;
        strings[GL_VERSION] = version;
        strings[GL_EXTENSIONS] = extensions;
    }

    const char* getString(unsigned name) override
    {
        auto found = strings.find(name);
        // The pointer refers to the stored string, so it is valid only until that entry is changed
        // or erased.
        return found == strings.end() ? nullptr : found->second.c_str();
    }
    bool hasIndexedStrings() override { return indexed; }
    const char* getStringAt(unsigned name, unsigned index) override
    {
        if (name != GL_EXTENSIONS || index >= indexedExtensions.size())
            return nullptr;
        return indexedExtensions[index].c_str();
    }
    int getInteger(unsigned name) override
    {
        // Answered before the map is searched, so an entry for this name in integers has no
        // effect.
        if (name == GL_NUM_EXTENSIONS)
            return static_cast<int>(indexedExtensions.size());
        auto found = integers.find(name);
        return found == integers.end() ? 0 : found->second;
    }
    float getFloat(unsigned name) override
    {
        auto found = floats.find(name);
        return found == floats.end() ? 0.0f : found->second;
    }
    const char* getWindowSystemExtensions() override
    {
        // An empty member means that there is no window-system string, and is therefore reported
        // as null.
        return windowSystemExtensions.empty() ? nullptr : windowSystemExtensions.c_str();
    }
    bool current = true;
    bool hasCurrentContext() override { return current; }
    void drainErrors() override { ++drained; }
};

} // namespace quarn::opengl::test
