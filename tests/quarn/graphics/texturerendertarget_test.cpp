/*
 * Checks how a render target files the textures it is given and which one decides its size. Each
 * test runs against a fresh RecordingDisplay, installed before the body and destroyed after it.
 * SizedTarget fills in the drawing calls with empty bodies, so what remains under test is the base
 * class's handling of textures, size and text output.
 */
#include "quarn/graphics/texturerendertarget.h"

#include <gtest/gtest.h>

#include <sstream>

#include "quarn/graphics/depthtexture.h"
#include "quarn/graphics/display.h"
#include "quarn/graphics/dynamictexture.h"
#include "tests/support/recordingdisplay.h"

namespace quarn::graphics::test {
namespace {

class SizedTarget : public TextureRenderTarget
{
public:
    void bind() override {}
    void unbind() override {}
    void clear(std::uint32_t, const Color&, float) override {}
};

class TextureRenderTargetTest : public ::testing::Test
{
protected:
    void SetUp() override { Display::setInstance(new quarn::test::RecordingDisplay); }
    void TearDown() override { Display::destroyDisplay(); }
};

TEST_F(TextureRenderTargetTest, DepthTexturesGoApartAndTheFirstColourTextureGivesTheSize)
{
    quarn::core::RefPtr<SizedTarget> target = new SizedTarget;
    EXPECT_TRUE(target->hasOwnSize());
    EXPECT_EQ(target->width(), 0u);
    DepthTextureRefPtr depth = new DepthTexture(16);
    depth->create(8, 8, DepthTexture::depthFormat(16), 0);
    target->addTexture(depth.get());
    EXPECT_EQ(target->width(), 8u) << "only a depth texture: its size";
    DynamicTextureRefPtr first = new DynamicTexture;
    first->create(64, 32, PixelFormat::RGBA8888, 0);
    // This texture never gets a size of its own, so the 64 x 32 expected below can only come from
    // the first colour texture.
    DynamicTextureRefPtr second = new DynamicTexture;
    target->addTexture(first.get());
    target->addTexture(second.get());
    // A null texture adds no entry: colour index 2 still answers null afterwards.
    target->addTexture(nullptr);

    EXPECT_EQ(target->getDepthTexture(), depth.get());
    EXPECT_EQ(target->getColorTexture(0), first.get());
    EXPECT_EQ(target->getColorTexture(1), second.get());
    EXPECT_EQ(target->getColorTexture(2), nullptr);
    EXPECT_EQ(target->width(), 64u);
    EXPECT_EQ(target->height(), 32u);

    std::ostringstream out;
    target->dump(out);
    // Colour textures are printed first and the depth texture last, although depth was added
    // first.
    EXPECT_EQ(out.str(), first->toString() + "\n" + second->toString() + "\n" + depth->toString() + "\n");

    target->removeAllTextures();
    EXPECT_EQ(target->colorTextureCount(), 0u);
    EXPECT_EQ(target->getDepthTexture(), nullptr);
    std::ostringstream empty;
    target->dump(empty);
    EXPECT_EQ(empty.str(), "");
}

} // namespace
} // namespace quarn::graphics::test
