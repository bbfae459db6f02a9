/*
 * Pairs a function's name and signature with the caller that runs it. The signature is read from
 * the caller once, at construction, and kept; invoke() goes straight to the caller.
 */
#pragma once

#include <memory>
#include <string>

#include "quarn/reflect/methodcaller.h"
#include "quarn/reflect/parameter.h"
#include "quarn/reflect/symbol.h"

namespace quarn::reflect {

class Type;
class Value;

class Method : public Symbol
{
public:
    // Takes the caller; return type and parameters come from it.
    Method(const std::string& name, MethodCaller* caller, bool isStatic);

    // "int add(int a, const float &)"
    std::string toString() const;
    bool isStatic() const { return m_isStatic; }
    void setStatic(bool isStatic) { m_isStatic = isStatic; }
    bool isConst() const { return m_isConst; }
    Type* returnType() const { return m_returnType; }
    const ParameterList& parameters() const { return m_parameters; }
    // Changes made here affect the description only, not what the caller accepts.
    ParameterList& parameters() { return m_parameters; }
    // Still owned by the method; the pointer must not outlive it.
    const MethodCaller* caller() const { return m_caller.get(); }

    // Checks nothing itself; argument count and null object are left to the caller.
    Value& invoke(Value& result, const Value& object, const Value* arguments, int count) const
    {
        return m_caller->call(result, object, arguments, count);
    }

private:
    Type* m_returnType;
    ParameterList m_parameters;
    bool m_isConst = false;
    bool m_isStatic;
    // Sole ownership, which also makes a Method non-copyable.
    std::unique_ptr<MethodCaller> m_caller;
};

} // namespace quarn::reflect
