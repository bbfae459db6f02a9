#pragma once

#include <functional>
#include <string>
#include <vector>

#include "quarn/reflect/annotation.h"

namespace quarn::reflect {

class Method;
class Property;
class Value;

// Provides further members of an object beyond those its type declares,
// either through a provider function or by overriding the operations.
class ReflectionExtension : public Annotation
{
public:
    using Provider = std::function<Property*(const Value& object, const std::string& name)>;

    ReflectionExtension() = default;
    explicit ReflectionExtension(Provider provider) : m_provider(std::move(provider)) {}

    virtual Property* getProperty(const Value& object, const std::string& name) const
    {
        return m_provider ? m_provider(object, name) : nullptr;
    }
    virtual Method* getMethod(const Value& /*object*/, const std::string& /*name*/) const { return nullptr; }
    // Append the names of the object's extra members.
    virtual void getPropertyNames(const Value& /*object*/, std::vector<std::string>& /*names*/) const {}
    virtual void getMethodNames(const Value& /*object*/, std::vector<std::string>& /*names*/) const {}

private:
    Provider m_provider;
};

} // namespace quarn::reflect
