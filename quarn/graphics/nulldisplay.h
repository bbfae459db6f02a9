#pragma once

#include <array>

#include "quarn/graphics/display.h"
#include "quarn/graphics/renderstate.h"

namespace quarn::graphics {

// The display that draws nothing, installed when nobody created a display.
// Its render states send nothing but record on the display how often each
// kind was applied and a copy of the state applied last; its render target
// and occlusion query do nothing.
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

public:
    // How often a state of the id was applied; 0 for ids outside 0..12.
    std::uint32_t getApplyCount(std::uint32_t id) const;
    // The display's copy of the state of the id applied last, or null.
    RenderState* getCurrentState(std::uint32_t id) const;
    // Counts an application of the id and returns the display's copy of
    // that kind (made on first use), which the applied state is copied to.
    // Recording displays of tests override it to log the kinds sent.
    virtual RenderState& recordApplication(std::uint32_t id);

private:
    void releaseCurrentStates();

    Color m_ambient;
    std::array<RenderStateRefPtr, RenderState::RENDER_STATE_COUNT> m_currentStates;
    std::array<std::uint32_t, RenderState::RENDER_STATE_COUNT> m_applyCounts{};
};

} // namespace quarn::graphics
