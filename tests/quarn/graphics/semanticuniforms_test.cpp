/*
 * Checks that semantic names map to factories: create runs the factory anew on every call, names
 * are case-sensitive, and a name without a factory yields an empty pointer.
 */
#include "quarn/graphics/semanticuniforms.h"

#include <gtest/gtest.h>

#include "quarn/graphics/uniforms.h"

namespace quarn::graphics {
namespace {

TEST(SemanticUniforms, MakesANewUniformPerCallAndForgetsRemovedSemantics)
{
    SemanticUniforms::add("TESTSEMANTIC", [] { return UniformRefPtr(new uniforms::FloatUniform(1.0f, "made")); });
    ASSERT_TRUE(SemanticUniforms::has("TESTSEMANTIC"));
    EXPECT_FALSE(SemanticUniforms::has("testsemantic"));

    UniformRefPtr first = SemanticUniforms::create("TESTSEMANTIC");
    UniformRefPtr second = SemanticUniforms::create("TESTSEMANTIC");
    ASSERT_TRUE(first && second);
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(first->getName(), "made");

    // The registry is reached through static calls, so removing the entry also keeps it from
    // leaking into other tests.
    SemanticUniforms::remove("TESTSEMANTIC");
    EXPECT_FALSE(SemanticUniforms::create("TESTSEMANTIC"));
    EXPECT_FALSE(SemanticUniforms::create("UNKNOWN"));
}

} // namespace
} // namespace quarn::graphics
