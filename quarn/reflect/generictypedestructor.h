#pragma once

#include <stdexcept>
#include <string>
#include <type_traits>

#include "quarn/core/refcounted.h"
#include "quarn/reflect/typedestructor.h"
#include "quarn/reflect/value.h"

namespace quarn::reflect {

// Deletes an object of T. Counted objects belong to their references, and
// some classes hide their destructor: those refuse.
template <class T>
class GenericTypeDestructor : public TypeDestructor
{
public:
    explicit GenericTypeDestructor(std::string className) : m_className(std::move(className)) {}

    void destroy(const Value& object) const override
    {
        if constexpr (std::is_destructible_v<T> && !std::is_base_of_v<quarn::core::RefCounted, T>) {
            delete object.getPointer<T>();
        } else {
            (void)object;
            throw std::runtime_error("Destructor of type '" + m_className + "' is inaccessible!");
        }
    }

private:
    std::string m_className;
};

} // namespace quarn::reflect
