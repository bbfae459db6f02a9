#pragma once

#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace quarn::core {

// The report of one failed assertion, handed to the handler of its level.
class Assertion
{
public:
    using Value = std::pair<std::string, std::string>; // (value text, name)

    static constexpr int LEVEL_WARNING = 100;
    static constexpr int LEVEL_FAILED = 200;
    static constexpr int LEVEL_ERROR = 300;
    static constexpr int LEVEL_FATAL = 1000;

    Assertion() = default;
    explicit Assertion(const std::string& expression) : m_expression(expression) {}

    const std::string& getFile() const { return m_file; }
    int getLine() const { return m_line; }
    const std::string& getExpression() const { return m_expression; }
    const std::vector<Value>& getValues() const { return m_values; }
    int getLevel() const { return m_level; }
    const std::string& getMessage() const { return m_message; }

    void setLocation(const std::string& file, int line)
    {
        m_file = file;
        m_line = line;
    }
    void setExpression(const std::string& expression) { m_expression = expression; }
    void addValue(const std::string& value, const std::string& name) { m_values.emplace_back(value, name); }
    void setLevel(int level) { m_level = level; }
    void setMessage(const std::string& message) { m_message = message; }

    // "Warning", "Assertion failed", ... as shown in reports.
    static std::string levelText(int level);

    // The standard form: a line end, "file(line) : level - " and the message
    // or expression, then one line per attached value.
    void print(std::ostream& out) const;
    std::string toString() const;

private:
    std::string m_file;
    int m_line = -1;
    std::string m_expression;
    std::vector<Value> m_values;
    int m_level = LEVEL_FAILED;
    std::string m_message;
};

std::ostream& operator<<(std::ostream& out, const Assertion& assertion);

namespace debug {

// The handlers of the two handler sets.
void logWarning(const Assertion& assertion);
void askPlatform(const Assertion& assertion);
// Throws Exception with the printed report as message.
[[noreturn]] void defaultErrorHandler(const Assertion& assertion);
[[noreturn]] void fatalHandler(const Assertion& assertion);

// Logs the report and a stack trace at debug level, then runs the handler
// of its level.
void fireAssertion(const Assertion& assertion);

} // namespace debug

} // namespace quarn::core
