#include "quarn/core/system/platform.h"

#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>

#include "quarn/core/system/posix/posixplatform.h"

namespace quarn::system {

namespace {

struct OnceMarks
{
    std::mutex mutex;
    std::set<std::string> keys;
};

OnceMarks& onceMarks()
{
    static OnceMarks marks;
    return marks;
}

} // namespace

Platform& Platform::instance()
{
    static std::unique_ptr<Platform> holder;
    if (!holder)
        holder = std::make_unique<quarn::posix::PosixPlatform>();
    return *holder;
}

Platform::Platform() = default;

Platform::~Platform() = default;

bool Platform::markOnce(const std::string& key)
{
    OnceMarks& marks = onceMarks();
    std::lock_guard<std::mutex> lock(marks.mutex);
    return marks.keys.insert(key).second;
}

int Platform::unmarkOnce(const std::string& key)
{
    OnceMarks& marks = onceMarks();
    std::lock_guard<std::mutex> lock(marks.mutex);
    return static_cast<int>(marks.keys.erase(key));
}

bool Platform::isDebugBuild() const { return false; }

void Platform::breakIntoDebugger() {}

int Platform::showAssertion(const quarn::core::Assertion&) { return ASSERTION_IGNORE; }

void Platform::handleAssertion(const quarn::core::Assertion& assertion, Platform& platform)
{
    platform.showAssertion(assertion);
}

int Platform::readAssertionAnswer(std::istream& in)
{
    char c = 0;
    while (in.get(c)) {
        switch (c) {
        case 'I': case 'i': return ASSERTION_IGNORE;
        case 'F': case 'f': return ASSERTION_IGNORE_FOREVER;
        case 'A': case 'a': return ASSERTION_IGNORE_ALL;
        case 'D': case 'd': return ASSERTION_DEBUG;
        case 'B': case 'b': return ASSERTION_ABORT;
        default: break;
        }
    }
    return ASSERTION_IGNORE;
}

std::istream* Platform::promptInputImpl() { return isatty(STDIN_FILENO) ? &std::cin : nullptr; }

} // namespace quarn::system
