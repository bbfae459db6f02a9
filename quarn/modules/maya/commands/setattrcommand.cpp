/*
 * Sets an attribute of the current node, first making it if the node lacks it and the command
 * reveals its type. The attribute's own setValue then reads the arguments, so each attribute class
 * decides what a valid value is.
 */
#include "quarn/modules/maya/commands/setattrcommand.h"

#include <memory>

#include "quarn/modules/maya/commands/attributename.h"
#include "quarn/modules/maya/mayaimportcontext.h"
#include "quarn/modules/maya/melexception.h"

namespace quarn::maya {

namespace {

// An attribute the node lacks: made from the "-type" flag, or a bool for a
// bare yes or no; null for everything else.
MayaAttribute* makeAttribute(const MELCommand& command)
{
    if (command.hasFlag("type"))
        return createAttributeFromString(command.getFlagString("type"));
    // Two arguments mean the name and a single value, as in a command with ".v" and "no".
    if (command.arguments.size() == 2 && command.arguments[1].kind == MELArgument::KIND_STRING &&
        (command.arguments[1].text == "yes" || command.arguments[1].text == "no"))
        return createAttribute(ATTRIBUTE_BOOL);
    return nullptr;
}

} // namespace

MayaNode* SetAttrCommand::interpret(MayaImportContext&, MayaNode* current, const std::string*)
{
    if (arguments.empty() || !current)
        return current;
    std::string text = getStringArgument(0);
    if (text.empty())
        QUARN_THROW(MELException, "Invalid MEL command", *this);
    std::string name = attributeName(text);
    MayaAttribute* attribute = current->findAttribute(name);
    if (!attribute) {
        std::unique_ptr<MayaAttribute> made(makeAttribute(*this));
        // With no type to go by, the command is ignored without an error.
        if (!made)
            return current;
        made->name = name;
        attribute = made.release();
        // Added before its value is read, so the attribute stays on the node even if setValue
        // throws.
        current->attributes.push_back(attribute);
    }
    try {
        attribute->setValue(*this);
    } catch (const quarn::core::Exception& error) {
        // Adds the node's name to the message, which the attribute itself is not given.
        QUARN_THROW(MELException, error.getMessage() + " in node '" + current->name + "'", *this);
    }
    return current;
}

} // namespace quarn::maya
