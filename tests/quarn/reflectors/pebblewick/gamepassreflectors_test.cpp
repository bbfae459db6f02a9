/*
 * Checks that the game's render passes are registered for reflection and that they find the
 * current world through the level code. The first test goes from type names to a pass built
 * through its reflected constructor, then reads that pass in C++. The second reads a finder that
 * the test doesn't set itself.
 */
#include "quarn/reflectors/pebblewick/pebblewickreflectors.h"

#include <gtest/gtest.h>

#include <vector>

#include "apps/pebblewick/level/levelpassworld.h"
#include "apps/pebblewick/renderer/entityrenderpass.h"
#include "apps/pebblewick/renderer/passworld.h"
#include "quarn/core/identifier.h"
#include "quarn/reflect/constructor.h"
#include "quarn/reflect/type.h"
#include "quarn/reflect/value.h"
#include "tests/support/reflectedtypes.h"

namespace {

using Expected = quarn::test::ExpectedType;

TEST(GamePassReflectorsTest, RendererScriptsMakeThePassesByName)
{
    const std::vector<Expected> types = {
        {"quarn::pebblewick::renderer::EntityRenderPass", {"quarn::render::RenderPass"}, {}, {}, 2},
        {"quarn::pebblewick::renderer::MirvWatchRenderPass", {"quarn::render::SeparateRenderPass"}, {}, {}, 1},
        {"quarn::pebblewick::renderer::SkyRenderPass", {"quarn::render::SeparateRenderPass"}, {}, {}, 1},
        {"quarn::pebblewick::renderer::StoneHighlightRenderPass", {"quarn::render::RenderPass"}, {}, {"camera"}, 1},
        {"quarn::pebblewick::renderer::WorldModelRenderPass", {"quarn::render::RenderPass"}, {}, {"camera"}, 1},
    };
    for (const Expected& expected : types)
        EXPECT_NE(quarn::test::expectRegistered(expected), nullptr) << expected.name;

    quarn::reflect::Type* type = quarn::test::namedType("quarn::pebblewick::renderer::EntityRenderPass");
    ASSERT_NE(type, nullptr);
    quarn::reflect::Value argument(quarn::core::Identifier("cutbox"));
    // The constructor is chosen by the values it is to receive, here one Identifier, so the same
    // argument and count must go to invoke() below.
    quarn::reflect::Constructor* constructor = type->findConstructor(&argument, 1);
    ASSERT_NE(constructor, nullptr);
    quarn::reflect::Value made;
    constructor->invoke(made, &argument, 1);
    // A counted pointer takes the result at once, so the test holds its own reference while it
    // reads the pass.
    quarn::pebblewick::renderer::EntityRenderPassRefPtr pass(
        made.getPointer<quarn::pebblewick::renderer::EntityRenderPass>());
    ASSERT_NE(pass, nullptr);
    EXPECT_EQ(pass->getEntityType(), quarn::core::Identifier("cutbox"));
}

TEST(GamePassReflectorsTest, StartUpGivesThePassesTheLevelsWorld)
{
    // This compares function addresses: the finder must be LevelPassWorld::findCurrent itself, not
    // another function that also returns null here.
    EXPECT_EQ(quarn::pebblewick::renderer::PassWorld::getFinder(), &quarn::pebblewick::LevelPassWorld::findCurrent);
    // No stage manager, so no level.
    EXPECT_EQ(quarn::pebblewick::renderer::PassWorld::current(), nullptr);
}

} // namespace
