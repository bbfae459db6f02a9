#include "quarn/logic/callaction.h"

#include "quarn/reflect/method.h"
#include "quarn/reflect/methodnotfoundexception.h"
#include "quarn/reflect/type.h"

namespace quarn::logic {

void CallAction::perform()
{
    if (m_instance.empty() || m_methodName.empty())
        return;
    // The object's own class, also when it is held by a pointer.
    const quarn::reflect::Type* type = m_instance.effectiveType();
    quarn::reflect::Method* method = type->getMethod(m_instance, m_methodName);
    if (!method)
        throw quarn::reflect::MethodNotFoundException(m_methodName, type->toString());
    quarn::reflect::Value result;
    method->invoke(result, m_instance, m_arguments.data(), static_cast<int>(m_arguments.size()));
}

} // namespace quarn::logic
