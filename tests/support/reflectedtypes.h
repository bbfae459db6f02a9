#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "quarn/reflect/type.h"
#include "quarn/reflect/typeregistry.h"

namespace quarn::test {

// The registered type of that name; a test failure when there is none.
inline quarn::reflect::Type* namedType(const std::string& name)
{
    quarn::reflect::Type* type = quarn::reflect::TypeRegistry::instance().getTypeByName(name);
    EXPECT_NE(type, nullptr) << name;
    return type;
}

// What scripts, files and tools expect to find of one registered type.
struct ExpectedType
{
    const char* name;
    std::vector<const char*> bases;
    std::vector<const char*> methods;
    std::vector<const char*> properties;
    std::size_t constructors;
};

// Checks the type's bases in order and its own methods, properties and
// constructors; returns the type (null when it is not registered).
inline quarn::reflect::Type* expectRegistered(const ExpectedType& expected)
{
    SCOPED_TRACE(expected.name);
    quarn::reflect::Type* type = namedType(expected.name);
    if (!type)
        return nullptr;
    EXPECT_EQ(type->bases().size(), expected.bases.size());
    for (std::size_t i = 0; i < expected.bases.size() && i < type->bases().size(); ++i)
        EXPECT_EQ(type->bases()[i]->name(), expected.bases[i]) << "bases keep their order";
    EXPECT_EQ(type->methods().size(), expected.methods.size());
    for (const char* method : expected.methods)
        EXPECT_NE(type->findOwnMethod(method), nullptr) << method;
    EXPECT_EQ(type->properties().size(), expected.properties.size());
    for (const char* property : expected.properties)
        EXPECT_NE(type->findOwnProperty(property), nullptr) << property;
    EXPECT_EQ(type->constructors().size(), expected.constructors);
    return type;
}

} // namespace quarn::test
