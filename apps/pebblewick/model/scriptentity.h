#pragma once

#include <string>
#include <vector>

#include "apps/pebblewick/model/entity.h"
#include "quarn/logic/script.h"
#include "quarn/reflect/value.h"

namespace quarn::pebblewick {

// An entity whose whole behaviour is a Lua script: entering the world runs
// it and calls "apply", leaving calls "remove"; a positive lifetime takes it
// out of the world when it runs out.
class ScriptEntity : public Entity
{
public:
    static constexpr quarn::core::Identifier IDENTIFIER{"scriptentity"};

    ScriptEntity();
    ScriptEntity(const std::string& scriptName, std::vector<quarn::reflect::Value> arguments);
    // The entity part, script name, arguments and lifetime; no script.
    ScriptEntity(const ScriptEntity& other);
    ~ScriptEntity() override;

    quarn::core::Identifier identifier() const override { return IDENTIFIER; }
    Entity* clone() const override { return new ScriptEntity(*this); }
    // Throws what loading, running or calling the script throws.
    void addToWorld(LevelServices* stage) override;
    void removeFromWorld(LevelServices* stage) override;
    // Only the lifetime: no controllers, no contacts.
    void update(double time, double step) override;

    const std::string& getScriptName() const { return m_scriptName; }
    void setScriptName(const std::string& name) { m_scriptName = name; }
    const std::vector<quarn::reflect::Value>& getArguments() const { return m_arguments; }
    void setArguments(std::vector<quarn::reflect::Value> arguments) { m_arguments = std::move(arguments); }
    quarn::logic::Script* getScript() const { return m_script.get(); }
    double getLifeTime() const { return m_lifeTime; }
    void setLifeTime(double seconds) { m_lifeTime = seconds; }

private:
    std::string m_scriptName;
    std::vector<quarn::reflect::Value> m_arguments;
    quarn::logic::ScriptRefPtr m_script;
    double m_lifeTime = -1.0;
};

using ScriptEntityRefPtr = quarn::core::RefPtr<ScriptEntity>;

} // namespace quarn::pebblewick
