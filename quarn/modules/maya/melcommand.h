#pragma once

#include <memory>
#include <string>
#include <vector>

namespace quarn::maya {

class MayaImportContext;
class MayaNode;

// One argument value of a statement: nothing, a text or a number.
class MELArgument
{
public:
    enum Kind
    {
        KIND_NONE = 0,
        KIND_STRING = 1,
        KIND_NUMBER = 2
    };

    MELArgument() = default;
    explicit MELArgument(double number) : kind(KIND_NUMBER), number(number) {}
    explicit MELArgument(std::string text) : kind(KIND_STRING), text(std::move(text)) {}

    // The value of the matching kind; any other kind throws.
    const std::string& stringValue() const;
    double numberValue() const;

    // The text used in messages: the string, the number as a default output
    // stream writes it, empty for nothing.
    std::string valueText() const;

    int kind = KIND_NONE;
    std::string text;
    double number = 0.0;
};

// One flag, named without its leading "-"; its value has kind none when the
// statement gave it none.
struct MELFlag
{
    std::string name;
    MELArgument value;
};

// One statement the reader keeps. The command classes give it its meaning.
class MELCommand
{
public:
    explicit MELCommand(const char* name) : m_name(name) {}
    virtual ~MELCommand();

    MELCommand(const MELCommand&) = delete;
    MELCommand& operator=(const MELCommand&) = delete;

    // Applies the statement to the context; answers the node that later
    // statements apply to. The namespace is null outside references.
    virtual MayaNode* interpret(MayaImportContext& context, MayaNode* current, const std::string* nameSpace) = 0;

    const char* getName() const { return m_name; }

    // The argument itself; an index beyond the arguments throws.
    const MELArgument& getArgument(std::size_t index) const;
    std::string getStringArgument(std::size_t index) const;
    double getNumberArgument(std::size_t index) const;

    // The first flag of that name, or null.
    const MELFlag* hasFlag(const std::string& name) const;
    // Empty when absent; the value must be a string.
    std::string getFlagString(const std::string& name) const;
    std::string getFlagString(const std::string& shortName, const std::string& longName) const;
    // 0 when absent; the value must be a number.
    double getFlagNumber(const std::string& name) const;

    // Name, flags and arguments as one line, cut to 60 characters, for messages.
    std::string getText() const;

    std::vector<MELFlag> flags;
    std::vector<MELArgument> arguments;
    int line = 0;

private:
    const char* m_name;
};

using MELCommandList = std::vector<std::unique_ptr<MELCommand>>;

// A new, empty command for a statement name the reader knows, else null. A
// length of 0 means the name ends at its NUL.
std::unique_ptr<MELCommand> createMELCommand(const char* name, std::size_t length = 0);

// Interprets the commands in order, each one's node handed to the next.
void runMELCommands(const MELCommandList& commands, MayaImportContext& context, const std::string* nameSpace);

} // namespace quarn::maya
