#include "quarn/graphics/nulldisplay.h"

#include "quarn/math/matrix.h"

namespace quarn::graphics {

NullDisplay::NullDisplay() : m_ambient(0.0f, 0.0f, 0.0f, 1.0f) {}

NullDisplay::~NullDisplay() = default;

void NullDisplay::close()
{
    Display::close();
}

void NullDisplay::update() {}

// The dummy render states of Part 4.104 come with the render-state issue;
// until then the null display makes none.
AlphaBlendState* NullDisplay::createAlphaBlendState() { return nullptr; }
AlphaTestState* NullDisplay::createAlphaTestState() { return nullptr; }
CullState* NullDisplay::createCullState() { return nullptr; }
DepthBufferState* NullDisplay::createDepthBufferState() { return nullptr; }
FillState* NullDisplay::createFillState() { return nullptr; }
FogState* NullDisplay::createFogState() { return nullptr; }
LightState* NullDisplay::createLightState() { return nullptr; }
LogicalBlendState* NullDisplay::createLogicalBlendState() { return nullptr; }
MaterialState* NullDisplay::createMaterialState() { return nullptr; }
ShadeState* NullDisplay::createShadeState() { return nullptr; }
ShaderProgramState* NullDisplay::createShaderProgramState() { return nullptr; }
StencilBufferState* NullDisplay::createStencilBufferState() { return nullptr; }
TextureState* NullDisplay::createTextureState() { return nullptr; }

// The system-memory buffers, null render target and null occlusion query of
// Part 4.104 come with their classes.
VertexBuffer* NullDisplay::createVertexBuffer(Usage) { return nullptr; }
IndexBuffer* NullDisplay::createIndexBuffer(Usage) { return nullptr; }
PixelBuffer* NullDisplay::createPixelBuffer(Usage) { return nullptr; }
RenderTarget* NullDisplay::createRenderTarget() { return nullptr; }
OcclusionQuery* NullDisplay::createOcclusionQuery() { return nullptr; }

Color NullDisplay::getAmbient() const
{
    return m_ambient;
}

void NullDisplay::setAmbient(const Color& color)
{
    m_ambient = color;
}

void NullDisplay::setLight(std::uint32_t, const quarn::objects::Light*) {}
void NullDisplay::pushMatrix(std::uint32_t) {}
void NullDisplay::popMatrix(std::uint32_t) {}
void NullDisplay::loadMatrix(std::uint32_t, const quarn::math::Matrix&) {}
void NullDisplay::multMatrix(std::uint32_t, const quarn::math::Matrix&) {}

quarn::math::Matrix NullDisplay::getMatrix(std::uint32_t) const
{
    return quarn::math::Matrix::IDENTITY;
}

void NullDisplay::drawPixels(std::int32_t, std::int32_t, const void*, std::uint32_t, std::uint32_t, std::uint32_t,
                             const PixelFormat&)
{
}

void NullDisplay::setTitle(const std::string&) {}
void NullDisplay::setIcon(const PixelBuffer*) {}
void NullDisplay::setVSync(std::uint8_t) {}
void NullDisplay::clear(std::uint32_t, const Color&) {}
void NullDisplay::openImpl(const DisplayMode&) {}
void NullDisplay::queryDisplayModes(std::vector<DisplayMode>&) {}

DisplayCaps* NullDisplay::queryCapabilities()
{
    DisplayCaps* caps = new DisplayCaps;
    caps->vendor = DisplayCaps::VENDOR_OTHER;
    caps->maxTextureSize = 2048;
    caps->vertexCacheBytes = 256;
    return caps;
}

} // namespace quarn::graphics
