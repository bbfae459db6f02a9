/*
 * Two small resources that record which hooks were called, so that tests can tell a step that ran
 * from one that was skipped. One keeps the text of its asset, the other stands in for compiled
 * code. Each fails on one agreed content and throws before changing its results.
 */
#pragma once

#include <istream>
#include <iterator>
#include <string>

#include "quarn/assets/coderesource.h"
#include "quarn/assets/resource.h"
#include "quarn/core/exception.h"

namespace quarn::assets::test {

// Keeps the asset's text; content "fail" makes the load throw.
class TextResource : public Resource
{
public:
    explicit TextResource(bool releasable = false) : Resource(releasable) {}

    quarn::core::RefCounted* data() override { return this; }
    std::uint32_t size() const override { return static_cast<std::uint32_t>(text.size()); }

    std::string text;
    int loads = 0;
    int unloads = 0;
    int restores = 0;
    int prepares = 0;

    void prepare() override { ++prepares; }

protected:
    // The check comes before the assignment, so a failed load leaves the earlier text and the
    // counter alone.
    void loadImpl(Asset& asset) override
    {
        std::istream stream(asset.getStream());
        std::string content(std::istreambuf_iterator<char>(stream), {});
        if (content == "fail")
            QUARN_THROW(quarn::core::Exception, "cannot load");
        text = content;
        ++loads;
    }
    // Only counts; the text stays readable after unloading.
    void unloadImpl() override { ++unloads; }
    void restoreImpl() override { ++restores; }
};

using TextResourceRefPtr = quarn::core::RefPtr<TextResource>;

// Compiles by keeping the code; "error" is a compile error.
class Script : public CodeResource
{
public:
    std::string compiled;
    std::string origin;
    int begins = 0;
    int successes = 0;
    int failures = 0;

protected:
    void loadCodeImpl(const char* code, std::size_t length, const std::string& from) override
    {
        std::string text(code, length);
        if (text == "error")
            QUARN_THROW(quarn::core::Exception, "syntax error");
        compiled = text;
        origin = from;
    }
    void beginLoadCode() override { ++begins; }
    // The condition picks the counter, and the increment applies to that one.
    void endLoadCode(bool success) override { ++(success ? successes : failures); }
};

using ScriptRefPtr = quarn::core::RefPtr<Script>;

} // namespace quarn::assets::test
