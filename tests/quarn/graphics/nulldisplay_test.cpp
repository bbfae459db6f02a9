/*
 * Checks the display that draws nothing but keeps records: it counts applied states by kind and
 * holds a copy of the latest one. States are created by the display, applied, and then looked up
 * again through getCurrentState() and getApplyCount(). The device objects it hands out are checked
 * too, either for having no effect or for keeping their data in system memory.
 */
#include "quarn/graphics/nulldisplay.h"

#include <gtest/gtest.h>

#include <typeinfo>

#include "quarn/graphics/alphablendstate.h"
#include "quarn/graphics/image.h"
#include "quarn/graphics/indexbuffer.h"
#include "quarn/graphics/nullvertexbuffer.h"
#include "quarn/graphics/occlusionquery.h"
#include "quarn/graphics/rendertarget.h"
#include "quarn/graphics/shaderprogramstate.h"
#include "quarn/graphics/texturestate.h"
#include "quarn/math/matrix.h"
#include "tests/quarn/graphics/statefixture.h"
#include "tests/support/stubdeviceobjects.h"

namespace quarn::graphics::test {
namespace {

using NullDisplayTest = StateFixture;

TEST_F(NullDisplayTest, ApplyingADummyStateCountsAndKeepsAnEqualCopy)
{
    AlphaBlendStateRefPtr blend(display().createAlphaBlendState());
    blend->setEnabled(true);
    blend->setDestinationFactor(AlphaBlendState::BLEND_ONE);
    CountingListener listener;
    blend->setListener(&listener);

    blend->apply();
    blend->apply();
    EXPECT_EQ(display().getApplyCount(RenderState::ID_ALPHA_BLEND), 2u);
    // The display keeps a separate object, so later edits to blend do not alter the record until
    // the next apply. Both listener entries name this one copy, which means the second apply
    // brought it up to date in place.
    RenderState* copy = display().getCurrentState(RenderState::ID_ALPHA_BLEND);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, blend.get());
    EXPECT_TRUE(copy->equals(*blend));
    EXPECT_EQ(typeid(*copy), typeid(*blend));
    ASSERT_EQ(listener.told.size(), 2u) << "the copy takes over the listener and tells it";
    EXPECT_EQ(listener.told[0], copy);
    EXPECT_EQ(listener.told[1], copy);
    EXPECT_EQ(display().getApplyCount(RenderState::ID_FOG), 0u);
}

TEST_F(NullDisplayTest, TheCopyOfAnAppliedTextureStateSharesItsTextures)
{
    TextureStateRefPtr textures(display().createTextureState());
    quarn::core::RefPtr<Texture> texture = quarn::test::stubTexture();
    textures->setTexture(4, texture);
    textures->apply();
    auto* copy = dynamic_cast<TextureState*>(display().getCurrentState(RenderState::ID_TEXTURE));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->textureUnit(4).getTexture(), texture);
    // The second apply has to overwrite unit 4 of the kept copy, whose pointer is still in use
    // here. A count of 1 then shows that neither the copy nor the original holds on to the
    // texture; the local variable is its one owner.
    textures->setTexture(4, nullptr);
    textures->apply();
    EXPECT_EQ(copy->textureUnit(4).getTexture(), nullptr);
    EXPECT_EQ(texture->getReferenceCount(), 1);
}

TEST_F(NullDisplayTest, CloningTheShaderProgramStateDropsTheCompilingStep)
{
    ShaderProgramStateRefPtr programs(display().createShaderProgramState());
    RenderStateRefPtr copy(programs->clone());
    // The clone has another concrete type than the state the display created, but it is still a
    // ShaderProgramState, and applying it is counted as usual.
    EXPECT_NE(typeid(*copy), typeid(*programs));
    EXPECT_NE(dynamic_cast<ShaderProgramState*>(copy.get()), nullptr);
    copy->apply();
    EXPECT_EQ(display().getApplyCount(RenderState::ID_SHADER_PROGRAM), 1u);
}

TEST_F(NullDisplayTest, ClosingReleasesTheRecordedStates)
{
    AlphaBlendStateRefPtr blend(display().createAlphaBlendState());
    blend->apply();
    display().close();
    EXPECT_EQ(display().getCurrentState(RenderState::ID_ALPHA_BLEND), nullptr);
    EXPECT_EQ(display().getApplyCount(RenderState::ID_ALPHA_BLEND), 1u) << "the counts only grow";
}

TEST_F(NullDisplayTest, ItsDeviceObjectsDoNothing)
{
    quarn::core::RefPtr<OcclusionQuery> query(display().createOcclusionQuery());
    query->begin();
    query->end();
    // Starting at 99 shows that the query writes 0 even though it reports that no result is
    // available.
    std::uint32_t samples = 99;
    EXPECT_FALSE(query->getResult(samples));
    EXPECT_EQ(samples, 0u);

    RenderTargetRefPtr target(display().createRenderTarget());
    ASSERT_NE(target, nullptr);
    target->bind();
    target->clear(Display::CLEAR_ALL, Color::RED, 1.0f);
    target->unbind();
    EXPECT_EQ(target->getViewport().width, 0);
}

TEST_F(NullDisplayTest, BuffersLiveInSystemMemory)
{
    VertexBufferRefPtr vertices(display().createVertexBuffer(Display::Usage::USAGE_STATIC_DRAW));
    ASSERT_NE(dynamic_cast<NullVertexBuffer*>(vertices.get()), nullptr);
    EXPECT_EQ(vertices->getUsage(), Display::Usage::USAGE_STATIC_DRAW);
    IndexBufferRefPtr indices(display().createIndexBuffer(Display::Usage::USAGE_DYNAMIC));
    ASSERT_NE(indices, nullptr);
    // typeid compares the exact class, so a subclass of IndexBuffer would fail here. The
    // dynamic_cast checks on the other two buffers would accept one.
    EXPECT_EQ(typeid(*indices), typeid(IndexBuffer));
    EXPECT_EQ(indices->getUsage(), Display::Usage::USAGE_DYNAMIC);
    PixelBufferRefPtr pixels(display().createPixelBuffer(Display::Usage::USAGE_STATIC));
    ASSERT_NE(dynamic_cast<Image*>(pixels.get()), nullptr);
    EXPECT_EQ(pixels->getUsage(), Display::Usage::USAGE_DYNAMIC) << "whatever was asked for";
}

TEST_F(NullDisplayTest, MatricesStayTheIdentityAndTheAmbientIsKept)
{
    // The loaded translation is ignored, so the element read back is still the 0 of the identity.
    // The ambient colour, in contrast, is really stored.
    display().loadMatrix(Display::MATRIX_VIEW, quarn::math::Matrix::translationMatrix(1, 2, 3));
    EXPECT_EQ(display().getMatrix(Display::MATRIX_VIEW)(0, 3), 0.0f);
    EXPECT_EQ(display().getAmbient(), Color(0, 0, 0, 1));
    display().setAmbient(Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(display().getAmbient(), Color(0.5f, 0.5f, 0.5f, 1));
}

} // namespace
} // namespace quarn::graphics::test
