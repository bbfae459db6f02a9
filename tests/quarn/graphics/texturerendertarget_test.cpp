#include "quarn/graphics/texturerendertarget.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "quarn/graphics/depthtexture.h"
#include "quarn/graphics/displaycaps.h"
#include "quarn/graphics/image.h"
#include "quarn/graphics/nulldisplay.h"
#include "tests/support/logcapture.h"

namespace quarn::graphics {
namespace {

// Answers the support test through a rule the test sets, and records the
// attachment sets it was asked about.
class FakeTarget : public TextureRenderTarget
{
public:
    using Rule = std::function<bool(const FakeTarget&)>;

    explicit FakeTarget(const Rule& rule, std::vector<std::string>& asked) : m_rule(rule), m_asked(asked) {}

    void bind() override {}
    void unbind() override {}
    void clear(std::uint32_t, const Color&, float) override {}
    bool isSupported() const override
    {
        m_asked.push_back(m_textures.back()->getFormat().getPixelFormat().toString() + " " +
                          std::to_string(m_width) + "x" + std::to_string(m_height));
        return m_rule(*this);
    }

private:
    Rule m_rule;
    std::vector<std::string>& m_asked;
};

class TargetDisplay : public NullDisplay
{
public:
    FakeTarget::Rule rule = [](const FakeTarget&) { return true; };
    std::vector<std::string> asked;
    bool anySize = true;

    RenderTarget* createRenderTarget() override { return new FakeTarget(rule, asked); }

protected:
    DisplayCaps* queryCapabilities() override
    {
        DisplayCaps* caps = NullDisplay::queryCapabilities();
        caps->nonPowerOfTwoTextures = anySize;
        caps->maxRenderBufferSize = 4096;
        return caps;
    }
};

bool hasDepth(const FakeTarget& target)
{
    return target.getTextures().back()->getFormat().hasChannelContent(Channel::DEPTH);
}

std::uint32_t depthBitsOf(const FakeTarget& target)
{
    return target.getTextures().back()->getFormat().getChannelBits(Channel::DEPTH);
}

TextureRefPtr makeTexture(std::uint32_t width, std::uint32_t height, const PixelFormat& format)
{
    return TextureRefPtr(new Texture(new Image(width, height, format)));
}

class TextureRenderTargetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_display = new TargetDisplay;
        Display::setInstance(m_display);
    }
    void TearDown() override { Display::setInstance(nullptr); }

    TextureRenderTargetRefPtr adopt(TextureRenderTarget* target) { return TextureRenderTargetRefPtr(target); }

    TargetDisplay* m_display = nullptr;
};

TEST_F(TextureRenderTargetTest, AttachingKeepsOneSizeAndTheViewport)
{
    std::vector<std::string> asked;
    FakeTarget target([](const FakeTarget&) { return true; }, asked);
    target.addTexture(nullptr);
    EXPECT_TRUE(target.getTextures().empty());

    TextureRefPtr depth = makeTexture(8, 4, DepthTexture::depthFormat(24));
    TextureRefPtr color = makeTexture(8, 4, PixelFormat::RGB888);
    target.addTexture(depth.get());
    target.addTexture(color.get());
    EXPECT_EQ(target.getWidth(), 8);
    EXPECT_EQ(target.getHeight(), 4);
    EXPECT_EQ(target.getViewport(), Viewport(0, 0, 8, 4));
    EXPECT_EQ(target.getColorTexture(), color.get());
    EXPECT_EQ(target.getDepthTexture(), depth.get());

    // Another size is refused before it joins the set.
    TextureRefPtr other = makeTexture(4, 4, PixelFormat::RGB888);
    EXPECT_THROW(target.addTexture(other.get()), quarn::core::Exception);
    EXPECT_EQ(target.getTextures().size(), 2u);

    target.removeTexture(other.get());
    EXPECT_EQ(target.getTextures().size(), 2u);
    target.removeTexture(depth.get());
    EXPECT_EQ(target.getDepthTexture(), nullptr);
    target.removeAllTextures();
    EXPECT_EQ(target.getWidth(), 0);
    EXPECT_EQ(target.getViewport(), Viewport(0, 0, 0, 0));

    // A viewport with an area set before the first texture stays.
    target.setViewport(Viewport(1, 1, 2, 2));
    target.addTexture(color.get());
    EXPECT_EQ(target.getViewport(), Viewport(1, 1, 2, 2));
    target.removeAllTextures();
}

TEST_F(TextureRenderTargetTest, PowerOfTwoDevicesGetAdjustedSizes)
{
    m_display->anySize = false;
    quarn::test::LogCapture log;
    TextureRenderTargetRefPtr target = adopt(TextureRenderTarget::createColorTextureRenderTarget(800, 600));
    ASSERT_TRUE(target);
    EXPECT_EQ(target->getWidth(), 1024);
    EXPECT_EQ(target->getHeight(), 1024);
    EXPECT_TRUE(log.contains("Creating render target with adjusted size: 1024x1024 (requested: 800x600)"));

    TextureRenderTargetRefPtr tiny = adopt(TextureRenderTarget::createColorTextureRenderTarget(1, 1));
    EXPECT_EQ(tiny->getWidth(), 2);
    EXPECT_EQ(tiny->getHeight(), 2);
}

TEST_F(TextureRenderTargetTest, AColourTargetTheDeviceRefusesThrows)
{
    m_display->rule = [](const FakeTarget&) { return false; };
    try {
        adopt(TextureRenderTarget::createColorTextureRenderTarget(64, 64));
        FAIL() << "no exception";
    } catch (const quarn::core::Exception& error) {
        EXPECT_NE(std::string(error.what()).find("Texture render target unsupported: "), std::string::npos);
    }

    // A size the device refuses falls back to the power of two.
    m_display->rule = [](const FakeTarget& target) { return target.getWidth() == 128; };
    TextureRenderTargetRefPtr target = adopt(TextureRenderTarget::createColorTextureRenderTarget(100, 60));
    EXPECT_EQ(target->getWidth(), 128);
    EXPECT_EQ(target->getHeight(), 64);
    EXPECT_NE(target->getColorTexture(), nullptr);
}

TEST_F(TextureRenderTargetTest, DepthFormatsAreSearchedInOrder)
{
    m_display->rule = [](const FakeTarget& target) { return !hasDepth(target) || depthBitsOf(target) == 24; };
    TextureRenderTargetRefPtr target =
        adopt(TextureRenderTarget::createColorAndDepthTextureRenderTarget(16, 16, PixelFormat::RGBA8888, 0));
    // The back end's own choice (0 bits) comes between the two; images in
    // system memory cannot hold it, so it counts as refused here.
    const std::vector<std::string> expected = {"A8B8G8R8 16x16", "D16 16x16", "D24 16x16"};
    EXPECT_EQ(m_display->asked, expected);
    ASSERT_NE(target->getDepthTexture(), nullptr);
    EXPECT_EQ(target->getDepthTexture()->getFormat().getChannelBits(Channel::DEPTH), 24u);
    EXPECT_NE(target->getColorTexture(), nullptr);
}

TEST_F(TextureRenderTargetTest, NoWorkingDepthFormatThrowsRatherThanReturningNoDepth)
{
    m_display->rule = [](const FakeTarget& target) { return !hasDepth(target); };
    for (auto make :
         {+[] { return TextureRenderTarget::createColorAlphaAndDepthTextureRenderTarget(64, 64, 0); },
          +[] { return TextureRenderTarget::createDepthTextureRenderTarget(64, 64, 16); },
          +[] { return TextureRenderTarget::createColorAlphaAndDepthTextureRenderTarget(60, 60, 0); }}) {
        try {
            adopt(make());
            FAIL() << "no exception";
        } catch (const quarn::core::Exception& error) {
            EXPECT_NE(std::string(error.what()).find("Could not find a working depth texture format!"),
                      std::string::npos);
        }
    }
}

TEST_F(TextureRenderTargetTest, DisplaysWithoutTextureTargetsGiveNone)
{
    Display::setInstance(new NullDisplay);
    EXPECT_EQ(TextureRenderTarget::createTextureRenderTarget(), nullptr);
    EXPECT_EQ(TextureRenderTarget::createColorTextureRenderTarget(8, 8), nullptr);
    EXPECT_EQ(TextureRenderTarget::createDepthTextureRenderTarget(8, 8, 0), nullptr);
}

} // namespace
} // namespace quarn::graphics
