/*
 * Implements the parts of the platform that need no further override: the once-marks, the debugger
 * trap and the assertion dialogue. handleAssertion drops assertions the user has silenced, has
 * showAssertion print and ask about the others, and acts on the answer. Marks and choices live in
 * function-local statics, each with its own mutex, so they belong to the process and not to one
 * Platform object.
 */
#include "quarn/core/system/platform.h"

#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>

#include "quarn/core/assertion.h"
#include "quarn/core/logger.h"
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

// What the user chose for failed assertions, for the rest of the process.
struct AssertionChoices
{
    std::mutex mutex;
    bool ignoreAll = false;
    // Source file and line, so silencing one assertion leaves the others in the same file active.
    std::set<std::pair<std::string, int>> ignoredForever;
};

AssertionChoices& assertionChoices()
{
    static AssertionChoices choices;
    return choices;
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
    // insert tells whether the key was new: the first call for a key answers true, repeats answer
    // false until unmarkOnce removes it.
    return marks.keys.insert(key).second;
}

int Platform::unmarkOnce(const std::string& key)
{
    OnceMarks& marks = onceMarks();
    std::lock_guard<std::mutex> lock(marks.mutex);
    // The number of keys removed: 1 if the key was marked, otherwise 0.
    return static_cast<int>(marks.keys.erase(key));
}

bool Platform::isDebugBuild() const
{
    return false;
}

void Platform::breakIntoDebugger()
{
    if (quarn::posix::isDebuggerAttached())
        std::raise(SIGTRAP);
}

int Platform::showAssertion(const quarn::core::Assertion& assertion)
{
    // Warnings and plain failures show in the warning colour, the rest in the
    // error colour; the logger colours the console by level.
    const int level = assertion.getLevel();
    const bool mild =
        level == quarn::core::Assertion::LEVEL_WARNING || level == quarn::core::Assertion::LEVEL_FAILED;
    std::ostream& out = quarn::core::log(
        mild ? quarn::core::Logger::LOG_WARNING : quarn::core::Logger::LOG_ERROR, nullptr, 0);
    assertion.print(out);
    // Flushed so that the report is out before the prompt appears on std::cerr, a different
    // stream.
    out.flush();

    // Nobody at a terminal to answer (tests, CI, a started game): go on.
    std::istream* in = promptInputImpl();
    if (!in)
        return ASSERTION_IGNORE;
    std::cerr << "Press (I)gnore / Ignore (F)orever / Ignore (A)ll / (D)ebug / A(b)ort: " << std::flush;
    return readAssertionAnswer(*in);
}

void Platform::handleAssertion(const quarn::core::Assertion& assertion, Platform& platform)
{
    AssertionChoices& choices = assertionChoices();
    const std::pair<std::string, int> position(assertion.getFile(), assertion.getLine());
    {
        // The lock ends with this block. showAssertion may wait for a person, and the cases below
        // take the same mutex, so holding it across the switch would deadlock.
        std::lock_guard<std::mutex> lock(choices.mutex);
        if (choices.ignoreAll || choices.ignoredForever.count(position))
            return;
    }
    switch (platform.showAssertion(assertion)) {
    case ASSERTION_IGNORE_FOREVER: {
        std::lock_guard<std::mutex> lock(choices.mutex);
        choices.ignoredForever.insert(position);
        break;
    }
    case ASSERTION_IGNORE_ALL: {
        std::lock_guard<std::mutex> lock(choices.mutex);
        choices.ignoreAll = true;
        break;
    }
    case ASSERTION_DEBUG:
        // Traps only under a debugger; without one a trap would just kill the game.
        platform.breakIntoDebugger();
        break;
    case ASSERTION_ABORT:
        // Raises SIGABRT, which CrashHandler reports if it is installed.
        std::abort();
    default:
        break;
    }
}

int Platform::readAssertionAnswer(std::istream& in)
{
    char c = 0;
    // Characters that are no answer, line ends included, are skipped: "x", Enter, "f" answers
    // ignore forever. Reading stops at the answer, so the line end after it stays in the stream
    // and is skipped by the next prompt.
    while (in.get(c)) {
        switch (c) {
        case 'I':
        case 'i':
            return ASSERTION_IGNORE;
        case 'F':
        case 'f':
            return ASSERTION_IGNORE_FOREVER;
        case 'A':
        case 'a':
            return ASSERTION_IGNORE_ALL;
        case 'D':
        case 'd':
            return ASSERTION_DEBUG;
        case 'B':
        case 'b':
            return ASSERTION_ABORT;
        default:
            break;
        }
    }
    return ASSERTION_IGNORE;
}

std::istream* Platform::promptInputImpl()
{
    return isatty(STDIN_FILENO) ? &std::cin : nullptr;
}

} // namespace quarn::system
