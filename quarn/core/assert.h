#pragma once

#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "quarn/core/assertion.h"
#include "quarn/core/sourcelocation.h"

namespace quarn::core {

// Built by a failing QUARN_ASSERT; collects the report while the statement
// runs and hands it to the handler of its level when the statement ends.
class Assert
{
public:
    using Handler = void (*)(const Assertion&);
    using HandlerMap = std::map<int, Handler>;

    explicit Assert(const char* expression);
    Assert(const Assert&) = delete;
    Assert& operator=(const Assert&) = delete;
    // Runs the handler, whose exception leaves the destructor unless another
    // exception is already unwinding the stack.
    ~Assert() noexcept(false);

    Assert& setLevel(int level);
    Assert& setMessage(const std::string& message);
    Assert& setLocation(const char* file, int line);
    void addValue(const std::string& value, const std::string& name);
    template <class T> Assert& printValue(const T& value, const char* name)
    {
        std::ostringstream text;
        text << value;
        addValue(text.str(), name);
        return *this;
    }

    const Assertion& getAssertion() const { return *m_assertion; }

    // Logs warnings, asks the platform at 200, throws at 300, aborts at 1000.
    static void setDefaultHandlers();
    // Logs warnings, throws at 200 and 300, aborts at 1000.
    static void setAssertExceptionHandlers();
    // The handler of the level, else that of level 200.
    static Handler getHandler(int level);
    static HandlerMap& getHandlerMap();

    // Self references that chain the values of QUARN_ASSERT(...)(a)(b).
    // (Initialised here, before the macros of the same names exist.)
    Assert& QUARN_ASSERT_A = *this;
    Assert& QUARN_ASSERT_B = *this;

private:
    std::unique_ptr<Assertion> m_assertion;
    bool m_armed = true;
};

} // namespace quarn::core

// QUARN_ASSERT(condition)(value)(other)...; reports the values when the
// condition fails, at level 300, which throws under both handler sets.
#define QUARN_ASSERT(condition)                                                                              \
    if (condition) {                                                                                         \
    } else                                                                                                   \
        ::quarn::core::Assert(#condition).setLevel(300).setLocation(QUARN_FILE, __LINE__).QUARN_ASSERT_A
#define QUARN_ASSERT_A(x) QUARN_ASSERT_OP(x, B)
#define QUARN_ASSERT_B(x) QUARN_ASSERT_OP(x, A)
#define QUARN_ASSERT_OP(x, next) QUARN_ASSERT_A.printValue((x), #x).QUARN_ASSERT_##next
