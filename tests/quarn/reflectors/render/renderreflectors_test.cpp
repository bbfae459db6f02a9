/*
 * Checks that the render classes can be found and used through reflection. Two tests hand
 * expectRegistered a type name with its bases, methods and properties, so a renamed or dropped
 * member shows up here. The last test puts the registered data to work: it instantiates a pass by
 * name, adds and removes it through the container annotations of two kinds of renderer, and sets a
 * property found on the pass's base type.
 */
#include "quarn/reflectors/render/renderreflectors.h"

#include <gtest/gtest.h>

#include "quarn/graphics/display.h"
#include "quarn/reflect/containerannotation.h"
#include "quarn/reflect/elementaccessors.h"
#include "quarn/reflect/property.h"
#include "quarn/reflect/type.h"
#include "quarn/reflect/value.h"
#include "quarn/render/multipassrenderer.h"
#include "quarn/render/passes/defaultrenderpass.h"
#include "quarn/render/renderer.h"
#include "tests/support/reflectedtypes.h"

namespace {

using quarn::reflect::Value;
using quarn::render::RenderPass;
using quarn::render::RenderPassRefPtr;

TEST(RenderReflectorsTest, EveryClassIsRegisteredByName)
{
    quarn::test::expectRegistered({"quarn::render::RenderPass",
                                   {"quarn::core::RefCounted", "quarn::core::Dumpable"},
                                   {"draw", "setup"},
                                   {"enabled", "renderTarget", "globalShader", "clearFlags", "clearColor", "name"},
                                   1});
    quarn::test::expectRegistered({"quarn::render::Renderer",
                                   {"quarn::objects::Visitor"},
                                   {"render", "renderScene"},
                                   {"viewport", "statisticsEnabled", "passes"},
                                   1});
    // No base is listed, yet the property names match two of those on Renderer. The container test
    // relies on that when it looks up "passes" on both types with the same string.
    quarn::test::expectRegistered(
        {"quarn::render::MultiPassRenderer", {}, {}, {"statisticsEnabled", "passes"}, 1});
    quarn::test::expectRegistered(
        {"quarn::render::passes::DefaultRenderPass", {"quarn::render::RenderPass"}, {}, {"camera", "scene"}, 1});
    // The list names the direct base, DefaultRenderPass; RenderPass is reached through that type's
    // own entry above.
    quarn::test::expectRegistered(
        {"quarn::render::passes::SingleMaterialRenderPass", {"quarn::render::passes::DefaultRenderPass"}, {}, {}, 1});
    quarn::test::expectRegistered({"quarn::render::SeparateRenderPass",
                                   {"quarn::render::RenderPass"},
                                   {},
                                   {"camera", "renderer", "scene"},
                                   1});
    quarn::test::expectRegistered(
        {"quarn::render::passes::OrthogonalRenderPass", {"quarn::render::SeparateRenderPass"}, {}, {}, 1});
    quarn::test::expectRegistered(
        {"quarn::render::QuadRenderPass",
         {"quarn::render::RenderPass"},
         {"setResolution"},
         {"quad", "inputTexture", "inputRenderTarget", "material", "projectionMatrix", "pixelFormat"},
         1});
    for (const char* queue : {"quarn::render::NonParanoidRenderQueue", "quarn::render::SingleMaterialRenderQueue"})
        quarn::test::expectRegistered({queue, {"quarn::render::RenderQueue"}, {}, {}, 1});
    // The pointer aliases are looked up by name alone; no bases or members are compared for them.
    for (const char* alias : {"quarn::render::RendererRefPtr", "quarn::render::RenderPassRefPtr"})
        quarn::test::namedType(alias);
}

TEST(RenderReflectorsTest, TheSpecialPassesAreRegisteredByName)
{
    quarn::test::expectRegistered({"quarn::render::BoundingVolumePass",
                                   {"quarn::render::passes::DefaultRenderPass"},
                                   {},
                                   {"drawAABBs", "drawSpheres"},
                                   1});
    quarn::test::expectRegistered(
        {"quarn::render::passes::SkyboxRenderPass", {"quarn::render::RenderPass"}, {}, {"camera", "visual"}, 1});
    quarn::test::expectRegistered({"quarn::render::passes::Subset", {"quarn::core::RefCounted"}, {}, {"negated"}, 0});
    quarn::test::expectRegistered({"quarn::render::passes::NameSubset", {"quarn::render::passes::Subset"}, {}, {}, 1});
    quarn::test::expectRegistered(
        {"quarn::render::passes::SubsetRenderPass", {"quarn::render::RenderPass"}, {}, {"subset"}, 2});
    quarn::test::expectRegistered({"quarn::render::passes::CustomViewRenderPass",
                                   {"quarn::render::SeparateRenderPass"},
                                   {},
                                   {"nearPlane", "farPlane"},
                                   1});
}

TEST(RenderReflectorsTest, PassesAreAddedAndRemovedThroughTheContainers)
{
    // The new object arrives inside a Value as a RefPtr to the concrete class, so getValue asks
    // for that type first and the result then converts to the base pointer. A null pointer ends
    // the test here, because the later steps dereference it.
    Value made = quarn::test::namedType("quarn::render::passes::DefaultRenderPass")->instantiate();
    RenderPassRefPtr pass = made.getValue<quarn::core::RefPtr<quarn::render::passes::DefaultRenderPass>>();
    ASSERT_TRUE(pass);

    quarn::render::RendererRefPtr renderer = new quarn::render::Renderer;
    // Declared after pass, so it is destroyed first and the pass outlives it.
    quarn::render::MultiPassRenderer compiled;
    const Value owners[] = {Value(renderer.get()), Value(&compiled)};
    // Both owners take the same pass in turn. The count goes from 1 back to 0 for the first owner
    // before the second one gets it, so the pass is never in two containers at once.
    for (const Value& owner : owners) {
        // The property comes from the dynamic type of the Value, which lets one loop body serve
        // two unrelated renderer classes.
        quarn::reflect::Property* passes = owner.dynamicType()->getProperty(owner, "passes");
        ASSERT_NE(passes, nullptr);
        const quarn::reflect::ContainerAnnotation* container = passes->getContainerAnnotation();
        container->elementAdder()->add(owner, Value(pass.get()));
        EXPECT_EQ(container->elementCounter()->count(owner), 1u);
        container->elementRemover()->remove(owner, Value(pass.get()));
        EXPECT_EQ(container->elementCounter()->count(owner), 0u);
    }
    // The loop left this renderer empty, so this is a fresh add, made directly in C++. It must
    // also record the renderer as the pass's owner.
    compiled.addPass(pass.get());
    EXPECT_EQ(pass->getOwner(), &compiled);

    Value object(pass.get());
    // The property is looked up on RenderPass although the object is a DefaultRenderPass, so an
    // inherited setter has to work on a derived object. The value is an unsigned 3, and the plain
    // getter must read the same number back.
    quarn::test::namedType("quarn::render::RenderPass")->getProperty(object, "clearFlags")->setValue(object, Value(3u));
    EXPECT_EQ(pass->getClearFlags(), 3u);
}

} // namespace
