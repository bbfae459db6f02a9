/*
 * Gives MEL commands checked access to their arguments and flags, creates them by name and runs
 * them in order. A missing argument or a value of the wrong kind throws, while an absent flag
 * quietly reads as an empty string or zero. Running a list passes the current node from command to
 * command, so the order of the list matters.
 */
#include "quarn/modules/maya/melcommand.h"

#include <cstring>
#include <locale>
#include <sstream>

#include "quarn/core/exception.h"
#include "quarn/core/logger.h"
#include "quarn/modules/maya/commands/addattrcommand.h"
#include "quarn/modules/maya/commands/connectattrcommand.h"
#include "quarn/modules/maya/commands/createnodecommand.h"
#include "quarn/modules/maya/commands/filecommand.h"
#include "quarn/modules/maya/commands/selectcommand.h"
#include "quarn/modules/maya/commands/setattrcommand.h"
#include "quarn/modules/maya/melexception.h"

namespace quarn::maya {

namespace {

const std::size_t COMMAND_TEXT_LENGTH = 60;

} // namespace

const std::string& MELArgument::stringValue() const
{
    if (kind != KIND_STRING)
        QUARN_THROW(quarn::core::Exception, "Requested string argument, but was number!");
    return text;
}

double MELArgument::numberValue() const
{
    if (kind != KIND_NUMBER)
        QUARN_THROW(quarn::core::Exception, "Requested number argument, but was string!");
    return number;
}

// Unlike stringValue and numberValue this does not throw on the kind: a value that is neither
// string nor number gives an empty text.
std::string MELArgument::valueText() const
{
    switch (kind) {
    case KIND_STRING:
        return text;
    case KIND_NUMBER: {
        // Messages read the same whatever locale the process runs in.
        std::ostringstream out;
        out.imbue(std::locale::classic());
        out << number;
        return out.str();
    }
    default:
        return std::string();
    }
}

MELCommand::~MELCommand() = default;

const MELArgument& MELCommand::getArgument(std::size_t index) const
{
    if (index >= arguments.size())
        QUARN_THROW(MELException, "Invalid argument index " + std::to_string(index), *this);
    return arguments[index];
}

std::string MELCommand::getStringArgument(std::size_t index) const
{
    // Called only for its range check, which throws before the index is used below.
    getArgument(index);
    if (arguments[index].kind != MELArgument::KIND_STRING)
        QUARN_THROW(MELException,
                    "Expected argument " + std::to_string(index) + " to be type string, but was number!", *this);
    return arguments[index].text;
}

double MELCommand::getNumberArgument(std::size_t index) const
{
    if (index < arguments.size()) {
        const MELArgument& argument = arguments[index];
        if (argument.kind == MELArgument::KIND_NUMBER)
            return argument.number;
        // A "nan" in the scene arrives as a string, so it is accepted here and replaced by 0 with
        // a warning. Any other string, like an index past the end, falls through to the throw.
        if (argument.kind == MELArgument::KIND_STRING && argument.text == "nan") {
            QUARN_LOG(LOG_WARNING) << "NaN found as argument for MEL command '" << m_name << "'!" << std::endl;
            return 0.0;
        }
    }
    QUARN_THROW(MELException, "Invalid MEL command", *this);
}

// Returns the first flag of that name, or null. The pointer leads into the command's own list, so
// it must not outlive the command or a change to its flags.
const MELFlag* MELCommand::hasFlag(const std::string& name) const
{
    for (const MELFlag& flag : flags)
        if (flag.name == name)
            return &flag;
    return nullptr;
}

// An absent flag and an empty value look the same to the caller; use hasFlag where the difference
// matters. A flag holding a number throws.
std::string MELCommand::getFlagString(const std::string& name) const
{
    const MELFlag* flag = hasFlag(name);
    return flag ? flag->value.stringValue() : std::string();
}

std::string MELCommand::getFlagString(const std::string& shortName, const std::string& longName) const
{
    // The flag written first wins, whichever spelling it uses: with "n" and "name", the flags
    // -name a -n b give "a".
    for (const MELFlag& flag : flags)
        if (flag.name == shortName || flag.name == longName)
            return flag.value.stringValue();
    return std::string();
}

double MELCommand::getFlagNumber(const std::string& name) const
{
    const MELFlag* flag = hasFlag(name);
    return flag ? flag->value.numberValue() : 0.0;
}

std::string MELCommand::getText() const
{
    std::string text = m_name;
    // Statements of thousands of numbers are cut long before their end.
    for (const MELFlag& flag : flags) {
        // Checked before each piece is added, so the last one may overshoot: at 59 characters
        // another whole value is still appended, and the resize at the end trims the text to 60.
        if (text.size() >= COMMAND_TEXT_LENGTH)
            break;
        text += " -" + flag.name + " " + flag.value.valueText();
    }
    for (const MELArgument& argument : arguments) {
        if (text.size() >= COMMAND_TEXT_LENGTH)
            break;
        text += " " + argument.valueText();
    }
    if (text.size() > COMMAND_TEXT_LENGTH)
        text.resize(COMMAND_TEXT_LENGTH);
    return text;
}

std::unique_ptr<MELCommand> createMELCommand(const char* name, std::size_t length)
{
    // A length of 0 means that the name is null-terminated; otherwise it may point into a longer
    // text, as "setAttr .t" with length 7 gives "setAttr". An empty token must therefore not be
    // passed as length 0 unless a terminator follows.
    std::string_view text = length == 0 ? std::string_view(name) : std::string_view(name, length);
    if (text == "setAttr")
        return std::make_unique<SetAttrCommand>();
    if (text == "createNode")
        return std::make_unique<CreateNodeCommand>();
    if (text == "connectAttr")
        return std::make_unique<ConnectAttrCommand>();
    if (text == "select")
        return std::make_unique<SelectCommand>();
    if (text == "addAttr")
        return std::make_unique<AddAttrCommand>();
    if (text == "file")
        return std::make_unique<FileCommand>();
    // Unknown names give null, so the caller has to check before using the result.
    return nullptr;
}

void runMELCommands(const MELCommandList& commands, MayaImportContext& context, const std::string* nameSpace)
{
    // No node is current at the start. Each command receives what the one before it returned, so a
    // null result clears the current node for the next. An exception ends the run and leaves the
    // remaining commands unexecuted.
    MayaNode* current = nullptr;
    for (const std::unique_ptr<MELCommand>& command : commands)
        current = command->interpret(context, current, nameSpace);
}

} // namespace quarn::maya
