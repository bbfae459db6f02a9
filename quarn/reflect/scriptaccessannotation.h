#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "quarn/reflect/annotation.h"

namespace quarn::reflect {

// What scripts may do with a class or some of its members. Scripts are data
// that players swap and share, so whatever loads native code, mounts folders
// or writes files where the game does not keep its own is kept from them, and
// members that take file or folder names have those names checked.
//
// On a type: hidden() keeps the whole class away, hidden({"a", "b"}) the
// named methods and properties; paths({"load"}) marks the named members whose
// text arguments are file or folder names, and the name CONSTRUCTORS stands
// for the type's constructors (paths({CONSTRUCTORS, "load"})); readOnly({"name"})
// lets scripts read the named properties but never write them; content({"parse"})
// marks members whose text is content that names files (effect or scene
// text), which the object it makes or changes opens later under the calling
// script's file rule. On a property
// (annotateProperty): hidden() keeps that property away, paths() marks its
// value as a file name, readOnly() keeps scripts from writing it.
class ScriptAccessAnnotation : public Annotation
{
public:
    enum Rule
    {
        RULE_HIDDEN,
        RULE_PATHS,
        RULE_READ_ONLY,
        RULE_CONTENT
    };

    // Names every constructor of the type in a list of members.
    static constexpr const char* CONSTRUCTORS = "()";

    ScriptAccessAnnotation(Rule rule, std::initializer_list<const char*> members) : m_rule(rule)
    {
        for (const char* member : members)
            m_members.emplace_back(member);
    }

    static ScriptAccessAnnotation* hidden(std::initializer_list<const char*> members = {})
    {
        return new ScriptAccessAnnotation(RULE_HIDDEN, members);
    }
    static ScriptAccessAnnotation* paths(std::initializer_list<const char*> members = {})
    {
        return new ScriptAccessAnnotation(RULE_PATHS, members);
    }
    static ScriptAccessAnnotation* content(std::initializer_list<const char*> members = {})
    {
        return new ScriptAccessAnnotation(RULE_CONTENT, members);
    }
    static ScriptAccessAnnotation* readOnly(std::initializer_list<const char*> members = {})
    {
        return new ScriptAccessAnnotation(RULE_READ_ONLY, members);
    }

    Rule rule() const { return m_rule; }
    // No names: the annotation covers everything it is attached to.
    const std::vector<std::string>& members() const { return m_members; }

private:
    Rule m_rule;
    std::vector<std::string> m_members;
};

} // namespace quarn::reflect
