#pragma once

#include <stdexcept>
#include <string>

#include "quarn/core/controllable.h"
#include "quarn/core/named.h"
#include "quarn/core/refcounted.h"
#include "quarn/core/refptr.h"
#include "quarn/logic/script.h"

namespace quarn::framework {

// A named, updateable object set up and torn down by the "init" and
// "shutdown" functions of its init script and updated every frame by the
// "update" function of its update script.
class ScriptEntity : public quarn::core::RefCounted,
                     public quarn::core::Controllable,
                     public quarn::core::Named
{
public:
    class InitializationException : public std::runtime_error
    {
    public:
        explicit InitializationException(const ScriptEntity& entity);
        InitializationException(const std::string& text, const ScriptEntity& entity);
    };

    class ShutdownException : public std::runtime_error
    {
    public:
        explicit ShutdownException(const ScriptEntity& entity);
        ShutdownException(const std::string& text, const ScriptEntity& entity);
    };

    ScriptEntity() = default;
    // Clones the controllers, shares the update script, draws a new number.
    ScriptEntity(const ScriptEntity& other);
    ScriptEntity& operator=(const ScriptEntity&) = delete;

    // 0 on success; a number other than 0 that "init" answered.
    virtual int initialize();
    virtual void shutdown();
    virtual void finish() {}
    // Hooks for tracing tools; nothing to do here.
    void beginEntityTrace() {}
    void endEntityTrace() {}
    virtual ScriptEntity* clone() const = 0;

    // Runs the update script only; the controllers are not updated here.
    void update(double time, double deltaTime) override;

    const std::string& getInitScriptPath() const { return m_initScriptPath; }
    void setInitScriptPath(const std::string& path) { m_initScriptPath = path; }
    // Loaded anew from the init script path; null when the path is empty.
    quarn::logic::ScriptRefPtr getInitScript() const;
    // The update script's resource name; empty without one.
    std::string getUpdateScriptPath() const;
    // Empty drops the update script; otherwise it is loaded from the path.
    void setUpdateScriptPath(const std::string& path);
    quarn::logic::Script* getUpdateScript() const { return m_updateScript.get(); }

private:
    std::string m_initScriptPath;
    quarn::logic::ScriptRefPtr m_updateScript;
    quarn::logic::Script::ParameterList m_updateArguments;
};

using ScriptEntityRefPtr = quarn::core::RefPtr<ScriptEntity>;

} // namespace quarn::framework
