/*
 * Gathers the facts of one failed assertion and reports them when the temporary Assert dies.
 * Chained calls fill the Assertion it owns, and the destructor passes the finished report on, so
 * no handler runs before the last value is attached. Handlers sit in one process-wide map from
 * level to function.
 */
#include "quarn/core/assert.h"

#include <exception>

#include "quarn/core/logger.h"

namespace quarn::core {

// The test counts entries, so a map holding a single custom handler also receives the full set,
// which replaces that handler if it sits at 100, 200, 300 or 1000.
Assert::Assert(const char* expression) : m_assertion(std::make_unique<Assertion>(expression))
{
    // Asserting before any set is installed: throw rather than stay silent.
    if (getHandlerMap().size() < 4)
        setAssertExceptionHandlers();
}

Assert::~Assert() noexcept(false)
{
    Assertion report(*m_assertion);
    m_assertion.reset();
    if (!m_armed)
        return;
    // The count covers the whole thread: an assertion failing inside a destructor that runs during
    // unwinding also takes the guarded path below.
    if (std::uncaught_exceptions() == 0) {
        debug::fireAssertion(report);
        return;
    }
    // A second exception now would end the process: report it instead.
    try {
        debug::fireAssertion(report);
    } catch (const std::exception& e) {
        QUARN_LOG(LOG_ERROR) << "Assertion handler failed during stack unwinding: " << e.what() << std::endl;
    } catch (...) {
        QUARN_LOG(LOG_ERROR) << "Assertion handler failed during stack unwinding" << std::endl;
    }
}

Assert& Assert::setLevel(int level)
{
    m_assertion->setLevel(level);
    return *this;
}

Assert& Assert::setMessage(const std::string& message)
{
    m_assertion->setMessage(message);
    return *this;
}

Assert& Assert::setLocation(const char* file, int line)
{
    m_assertion->setLocation(file ? file : "", line);
    return *this;
}

void Assert::addValue(const std::string& value, const std::string& name)
{
    m_assertion->addValue(value, name);
}

void Assert::setDefaultHandlers()
{
    HandlerMap& handlers = getHandlerMap();
    handlers[Assertion::LEVEL_WARNING] = &debug::logWarning;
    handlers[Assertion::LEVEL_FAILED] = &debug::askPlatform;
    handlers[Assertion::LEVEL_ERROR] = &debug::defaultErrorHandler;
    handlers[Assertion::LEVEL_FATAL] = &debug::fatalHandler;
}

void Assert::setAssertExceptionHandlers()
{
    HandlerMap& handlers = getHandlerMap();
    handlers[Assertion::LEVEL_WARNING] = &debug::logWarning;
    handlers[Assertion::LEVEL_FAILED] = &debug::defaultErrorHandler;
    handlers[Assertion::LEVEL_ERROR] = &debug::defaultErrorHandler;
    handlers[Assertion::LEVEL_FATAL] = &debug::fatalHandler;
}

Assert::Handler Assert::getHandler(int level)
{
    HandlerMap& handlers = getHandlerMap();
    auto found = handlers.find(level);
    if (found != handlers.end())
        return found->second;
    // A level without an entry, say 250, uses the handler of 200; the throwing handler is the last
    // resort when that is absent too.
    found = handlers.find(Assertion::LEVEL_FAILED);
    return found != handlers.end() ? found->second : &debug::defaultErrorHandler;
}

Assert::HandlerMap& Assert::getHandlerMap()
{
    static HandlerMap handlers;
    return handlers;
}

} // namespace quarn::core
