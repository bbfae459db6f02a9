#pragma once

#include <stdexcept>
#include <string>

#include "quarn/reflect/typedestructor.h"

namespace quarn::ioreflectors {

// For objects that reflection must never delete: singletons and objects
// owned elsewhere.
class InaccessibleDestructor : public quarn::reflect::TypeDestructor
{
public:
    explicit InaccessibleDestructor(std::string className) : m_className(std::move(className)) {}
    void destroy(const quarn::reflect::Value&) const override
    {
        throw std::runtime_error("Destructor of type '" + m_className + "' is inaccessible!");
    }

private:
    std::string m_className;
};

} // namespace quarn::ioreflectors
