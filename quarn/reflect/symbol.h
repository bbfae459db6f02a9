#pragma once

#include <string>

namespace quarn::reflect {

// A named member of the reflection system: type, method, property,
// constructor, parameter or enumeration value.
class Symbol
{
public:
    explicit Symbol(const std::string& name = std::string());
    virtual ~Symbol() = default;

    const std::string& name() const { return m_name; }
    const std::string& prettyName() const { return m_prettyName; }
    const std::string& comment() const { return m_comment; }
    const std::string& help() const { return m_help; }

    // The pretty name follows the new name unless it was set by hand.
    void setName(const std::string& name);
    void setPrettyName(const std::string& prettyName) { m_prettyName = prettyName; }
    void setComment(const std::string& comment) { m_comment = comment; }
    void setHelp(const std::string& help) { m_help = help; }

    // "numberOfAnnotations" -> "Number of annotations", "quarn::reflect::Type" -> "Type".
    static std::string makePrettyName(const std::string& name);

protected:
    virtual void renamed() {}

private:
    std::string m_name;
    std::string m_prettyName;
    std::string m_comment;
    std::string m_help;
};

} // namespace quarn::reflect
