#pragma once

#include <functional>
#include <string>

#include "quarn/reflect/annotation.h"

namespace quarn::reflect {

class Property;
class Value;

// Provides further properties of an object beyond those its type declares.
class ReflectionExtension : public Annotation
{
public:
    using Provider = std::function<Property*(const Value& object, const std::string& name)>;

    explicit ReflectionExtension(Provider provider) : m_provider(std::move(provider)) {}

    Property* getProperty(const Value& object, const std::string& name) const
    {
        return m_provider ? m_provider(object, name) : nullptr;
    }

private:
    Provider m_provider;
};

} // namespace quarn::reflect
