/*
 * Builds a method's description from its caller and renders it as a signature.
 */
#include "quarn/reflect/method.h"

#include "quarn/reflect/type.h"

namespace quarn::reflect {

Method::Method(const std::string& name, MethodCaller* caller, bool isStatic)
    : Symbol(name), m_returnType(caller->getReturnType()), m_isStatic(isStatic), m_caller(caller)
{
    caller->getParameters(m_parameters);
}

std::string Method::toString() const
{
    // A null return type leaves the text starting with the space.
    std::string text = (m_returnType ? m_returnType->name() : std::string()) + " " + name() + "(";
    for (std::size_t i = 0; i < m_parameters.size(); ++i) {
        if (i > 0)
            text += ", ";
        text += m_parameters[i].type()->toString();
        if (!m_parameters[i].name().empty())
            text += " " + m_parameters[i].name();
    }
    return text + ")";
}

} // namespace quarn::reflect
