/*
 * Checks the registration of two controller types, with their bases and the parameter names of one
 * constructor.
 */
#include <gtest/gtest.h>

#include <string>

#include "quarn/reflect/constructor.h"
#include "quarn/reflect/type.h"
#include "tests/support/reflectedtypes.h"

namespace {

TEST(NodeControllerReflectorsTest, TheRotationControllerIsMadeFromSpeedAndAxis)
{
    quarn::test::expectRegistered({"quarn::logic::NodeController", {"quarn::core::Controller"}, {}, {}, 0});
    quarn::reflect::Type* type = quarn::test::expectRegistered(
        {"quarn::logic::controllers::NodeRotationController", {"quarn::logic::NodeController"}, {}, {}, 2});
    ASSERT_NE(type, nullptr);
    // The count is asserted before index 1 is used. Constructors keep a fixed order here, and the
    // second one is the one with two parameters.
    ASSERT_EQ(type->constructors().size(), 2u);
    const auto& parameters = type->constructors()[1]->parameters();
    ASSERT_EQ(parameters.size(), 2u);
    EXPECT_EQ(parameters[0].name(), "parameter1");
    EXPECT_EQ(parameters[1].name(), "parameter2");
}

} // namespace
