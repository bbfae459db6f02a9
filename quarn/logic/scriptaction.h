#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "quarn/core/dumpable.h"
#include "quarn/logic/action.h"
#include "quarn/logic/script.h"

namespace quarn::logic {

// Runs a script, or calls one of its functions, when performed. The script
// is given, or loaded from a file (kept when caching is on).
class ScriptAction : public Action, public quarn::core::Dumpable
{
public:
    ScriptAction() = default;
    explicit ScriptAction(Script* script);
    ScriptAction(const ScriptAction& other);

    void perform() override;
    // "Script: " and the file name, then "." and the function name when set.
    void dump(std::ostream& out) const override;

    // The held script; else the one loaded from the source file (kept when
    // caching), or null without a source file name.
    Script* script();

    const std::string& getSourceFilename() const { return m_sourceFilename; }
    void setSourceFilename(const std::string& fileName);
    bool getCacheScript() const { return m_cacheScript; }
    void setCacheScript(bool cacheScript);
    const std::string& getFunctionName() const { return m_functionName; }
    void setFunctionName(const std::string& functionName) { m_functionName = functionName; }

    // Each argument that refers to a counted object keeps it alive while it
    // is in the list.
    const Script::ParameterList& getFunctionArguments() const { return m_arguments; }
    void addFunctionArgument(const quarn::reflect::Value& argument);
    // Takes out every argument equal to the value.
    void removeFunctionArgument(const quarn::reflect::Value& argument);
    void clearFunctionArguments();

private:
    ScriptRefPtr m_script;
    std::string m_sourceFilename;
    std::string m_functionName;
    Script::ParameterList m_arguments;
    // One reference per argument, at the same position (null for values
    // that refer to no counted object).
    std::vector<quarn::core::RefCountedRefPtr> m_argumentHolds;
    bool m_cacheScript = true;
};

using ScriptActionRefPtr = quarn::core::RefPtr<ScriptAction>;

} // namespace quarn::logic
