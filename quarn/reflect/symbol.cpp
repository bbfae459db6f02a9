/*
 * Keeps a symbol's readable name in step with its code name, deriving it by splitting words at
 * capitals and dropping any namespace.
 */
#include "quarn/reflect/symbol.h"

#include <cctype>

#include "quarn/reflect/memberrevision.h"

namespace quarn::reflect {

Symbol::Symbol(const std::string& name) : m_name(name), m_prettyName(makePrettyName(name)) {}

void Symbol::setName(const std::string& name)
{
    // Must run before m_name changes: a pretty name that does not match the old name was set by
    // hand and stays.
    if (m_prettyName == makePrettyName(m_name))
        m_prettyName = makePrettyName(name);
    m_name = name;
    noteMemberChange();
    renamed();
}

std::string Symbol::makePrettyName(const std::string& name)
{
    std::string result;
    for (std::size_t i = 0; i < name.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(name[i]);
        if (i == 0) {
            result += static_cast<char>(std::toupper(c));
        } else if (c == ':') {
            // Only the part after the last colon survives.
            result.clear();
        } else if (std::isupper(c) &&
                   (i + 1 == name.size() || !std::isupper(static_cast<unsigned char>(name[i + 1]))) &&
                   !result.empty()) {
            // A capital starts a word only when no capital follows it, so "loadXMLFile" becomes
            // "LoadXML file".
            result += ' ';
            result += static_cast<char>(std::tolower(c));
        } else {
            result += static_cast<char>(c);
        }
    }
    return result;
}

} // namespace quarn::reflect
