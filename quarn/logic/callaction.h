#pragma once

#include <string>
#include <vector>

#include "quarn/logic/action.h"
#include "quarn/reflect/value.h"

namespace quarn::logic {

// Calls a reflected method, by name, on a reflected object.
class CallAction : public Action
{
public:
    CallAction() = default;

    // Nothing without an instance or a method name; a method the instance's
    // type lacks throws MethodNotFoundException.
    void perform() override;

    const std::string& getMethodName() const { return m_methodName; }
    void setMethodName(const std::string& name) { m_methodName = name; }
    const quarn::reflect::Value& getInstance() const { return m_instance; }
    void setInstance(const quarn::reflect::Value& instance) { m_instance = instance; }

    void clearArguments() { m_arguments.clear(); }
    void addArgument(const quarn::reflect::Value& argument) { m_arguments.push_back(argument); }
    const std::vector<quarn::reflect::Value>& getArguments() const { return m_arguments; }

private:
    std::string m_methodName;
    quarn::reflect::Value m_instance;
    std::vector<quarn::reflect::Value> m_arguments;
};

using CallActionRefPtr = quarn::core::RefPtr<CallAction>;

} // namespace quarn::logic
