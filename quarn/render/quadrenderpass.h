#pragma once

#include "quarn/graphics/depthtexture.h"
#include "quarn/graphics/dynamictexture.h"
#include "quarn/graphics/material.h"
#include "quarn/graphics/pixelformat.h"
#include "quarn/graphics/texturerendertarget.h"
#include "quarn/math/matrix.h"
#include "quarn/objects/grid.h"
#include "quarn/render/renderpass.h"

namespace quarn::render {

// Draws one full-screen quad with a material that reads the input texture,
// which earlier passes render into through the input render target. The
// base of the blur and motion-blur passes. On a display without texture
// render targets the pass has no input and draws nothing.
class QuadRenderPass : public RenderPass
{
public:
    QuadRenderPass();
    ~QuadRenderPass() override;

    void compile(backend::CommandList& commands) override;
    void drawImpl(quarn::scene::VisibilitySet& visibilitySet, Renderer& renderer,
                  quarn::objects::Camera* camera) override;
    void dump(std::ostream& out) const override;

    // ---- virtual operations after the pass's ----
    // Both textures re-created at the size and attached again.
    virtual void setResolution(std::uint32_t width, std::uint32_t height);
    // The input texture re-created in the format at its size.
    virtual void setPixelFormat(const quarn::graphics::PixelFormat& format);

    quarn::objects::Grid* getQuad() const { return m_quad.get(); }
    quarn::graphics::DynamicTexture* getInputTexture() const { return m_inputTexture.get(); }
    quarn::graphics::DepthTexture* getDepthTexture() const { return m_depthTexture.get(); }
    // Null on a display without texture render targets.
    quarn::graphics::TextureRenderTarget* getInputRenderTarget() const { return m_inputRenderTarget.get(); }
    quarn::graphics::Material* getMaterial() const;
    void setMaterial(quarn::graphics::Material* material);
    const quarn::math::Matrix& getProjectionMatrix() const { return m_projectionMatrix; }
    void setProjectionMatrix(const quarn::math::Matrix& matrix);
    quarn::graphics::PixelFormat getPixelFormat() const;

private:
    void attachTextures();

    quarn::core::RefPtr<quarn::objects::Grid> m_quad;
    quarn::graphics::TextureRenderTargetRefPtr m_inputRenderTarget;
    quarn::graphics::DynamicTextureRefPtr m_inputTexture;
    quarn::graphics::DepthTextureRefPtr m_depthTexture;
    quarn::math::Matrix m_projectionMatrix;
};

using QuadRenderPassRefPtr = quarn::core::RefPtr<QuadRenderPass>;

} // namespace quarn::render
