#pragma once

#include "quarn/graphics/display.h"

namespace quarn::graphics {

// The display that draws nothing (Part 4.104), installed when nobody created
// a display. So far only what the fallback needs: every required operation
// does nothing or answers null; the dummy render states, the null render
// target, the null occlusion query and the system-memory buffers of
// Part 4.104 come with the render-state issue.
class NullDisplay : public Display
{
public:
    NullDisplay();
    ~NullDisplay() override;

    void close() override;
    // No frame timing.
    void update() override;

    AlphaBlendState* createAlphaBlendState() override;
    AlphaTestState* createAlphaTestState() override;
    CullState* createCullState() override;
    DepthBufferState* createDepthBufferState() override;
    FillState* createFillState() override;
    FogState* createFogState() override;
    LightState* createLightState() override;
    LogicalBlendState* createLogicalBlendState() override;
    MaterialState* createMaterialState() override;
    ShadeState* createShadeState() override;
    ShaderProgramState* createShaderProgramState() override;
    StencilBufferState* createStencilBufferState() override;
    TextureState* createTextureState() override;
    VertexBuffer* createVertexBuffer(Usage usage) override;
    IndexBuffer* createIndexBuffer(Usage usage) override;
    PixelBuffer* createPixelBuffer(Usage usage) override;
    RenderTarget* createRenderTarget() override;
    OcclusionQuery* createOcclusionQuery() override;

    Color getAmbient() const override;
    void setAmbient(const Color& color) override;
    void setLight(std::uint32_t index, const quarn::objects::Light* light) override;
    void pushMatrix(std::uint32_t kind) override;
    void popMatrix(std::uint32_t kind) override;
    void loadMatrix(std::uint32_t kind, const quarn::math::Matrix& matrix) override;
    void multMatrix(std::uint32_t kind, const quarn::math::Matrix& matrix) override;
    // The identity for every kind.
    quarn::math::Matrix getMatrix(std::uint32_t kind) const override;
    void drawPixels(std::int32_t x, std::int32_t y, const void* data, std::uint32_t width, std::uint32_t height,
                    std::uint32_t pitch, const PixelFormat& format) override;
    void setTitle(const std::string& title) override;
    void setIcon(const PixelBuffer* icon) override;
    void setVSync(std::uint8_t vsync) override;
    void clear(std::uint32_t flags, const Color& color) override;

protected:
    void openImpl(const DisplayMode& mode) override;
    // Offers no modes.
    void queryDisplayModes(std::vector<DisplayMode>& modes) override;
    // Vendor other, no features, maximum texture size 2048, vertex cache
    // 256 bytes, everything else 0.
    DisplayCaps* queryCapabilities() override;

private:
    Color m_ambient;
};

} // namespace quarn::graphics
