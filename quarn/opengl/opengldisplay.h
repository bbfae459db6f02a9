#pragma once

#include "quarn/graphics/color.h"
#include "quarn/graphics/display.h"
#include "quarn/graphics/occlusionquery.h"

namespace quarn::graphics {
class RenderStateCache;
}

namespace quarn::opengl {

struct OpenGLDisplayCaps;

// The display operations on whatever OpenGL context is current on the
// calling thread. It owns no window and no context: a host that made a
// context current can use it as it is, and the window-system displays derive
// from it.
class OpenGLDisplay : public quarn::graphics::Display
{
public:
    OpenGLDisplay();
    ~OpenGLDisplay() override;

    void close() override;
    // The mode is valid and a context is current.
    bool isOpen() const override;

    quarn::graphics::AlphaBlendState* createAlphaBlendState() override;
    quarn::graphics::AlphaTestState* createAlphaTestState() override;
    quarn::graphics::CullState* createCullState() override;
    quarn::graphics::DepthBufferState* createDepthBufferState() override;
    quarn::graphics::FillState* createFillState() override;
    quarn::graphics::FogState* createFogState() override;
    quarn::graphics::LightState* createLightState() override;
    quarn::graphics::LogicalBlendState* createLogicalBlendState() override;
    quarn::graphics::MaterialState* createMaterialState() override;
    quarn::graphics::ShadeState* createShadeState() override;
    quarn::graphics::ShaderProgramState* createShaderProgramState() override;
    quarn::graphics::StencilBufferState* createStencilBufferState() override;
    quarn::graphics::TextureState* createTextureState() override;
    quarn::graphics::VertexBuffer* createVertexBuffer(Usage usage) override;
    quarn::graphics::IndexBuffer* createIndexBuffer(Usage usage) override;
    quarn::graphics::PixelBuffer* createPixelBuffer(Usage usage) override;
    quarn::graphics::RenderTarget* createRenderTarget() override;
    quarn::graphics::OcclusionQuery* createOcclusionQuery() override;

    quarn::graphics::Color getAmbient() const override;
    void setAmbient(const quarn::graphics::Color& color) override;
    void setLight(std::uint32_t index, const quarn::objects::Light* light) override;
    void pushMatrix(std::uint32_t kind) override;
    void popMatrix(std::uint32_t kind) override;
    void loadMatrix(std::uint32_t kind, const quarn::math::Matrix& matrix) override;
    void multMatrix(std::uint32_t kind, const quarn::math::Matrix& matrix) override;
    quarn::math::Matrix getMatrix(std::uint32_t kind) const override;
    // The pitch must be the width's bytes; 8-bit luminance or palette, 24-bit
    // RGB or 32-bit RGBA pixels, drawn with the origin at the top left.
    void drawPixels(std::int32_t x, std::int32_t y, const void* data, std::uint32_t width, std::uint32_t height,
                    std::uint32_t pitch, const quarn::graphics::PixelFormat& format) override;
    // Stores it; applies it when it has an area.
    void setViewport(const quarn::graphics::Viewport& viewport) override;
    // Without a window these only warn.
    void setTitle(const std::string& title) override;
    void setIcon(const quarn::graphics::PixelBuffer* icon) override;
    void setVSync(std::uint8_t vsync) override;
    void clear(std::uint32_t flags, const quarn::graphics::Color& color) override;

    // Override what the driver rules decided, from the display settings.
    void setVertexBufferObjectsEnabled(bool enabled);
    void setDriverSideMipmapsEnabled(bool enabled);

    const OpenGLDisplayCaps& getOpenGLCapabilities();

    // Clears the named buffers of the bound frame buffer; the depth flag also
    // makes the next depth-buffer state apply again, since it sets the depth
    // mask behind the cache's back.
    static void clearBuffers(std::uint32_t flags, const quarn::graphics::Color& color, float depth,
                             quarn::graphics::RenderStateCache& cache);

protected:
    void openImpl(const quarn::graphics::DisplayMode& mode) override;
    void queryDisplayModes(std::vector<quarn::graphics::DisplayMode>& modes) override;
    quarn::graphics::DisplayCaps* queryCapabilities() override;
    // The window's own frame buffer.
    quarn::graphics::RenderTarget* createFrameBuffer() override;
};

// An occlusion query of ARB_occlusion_query; the query name is made on the
// first begin and never waited for.
class OpenGLOcclusionQuery : public quarn::graphics::OcclusionQuery
{
public:
    explicit OpenGLOcclusionQuery(OpenGLDisplay* display) : m_display(display) {}
    ~OpenGLOcclusionQuery() override;

    void begin() override;
    void end() override;
    // False without a query or before its result is available.
    bool getResult(std::uint32_t& samples) override;

private:
    OpenGLDisplay* m_display;
    unsigned m_query = 0;
};

} // namespace quarn::opengl
