#pragma once

#include "quarn/graphics/shader.h"
#include "quarn/render/renderer.h"

namespace quarn::fx {

// A renderer that keeps only the shadow casters and draws them in one pass
// with the depth shader alone.
class ShadowMapRenderer : public quarn::render::Renderer
{
public:
    explicit ShadowMapRenderer(quarn::graphics::Shader* depthShader);
    ~ShadowMapRenderer() override;

    void visitNode(quarn::objects::Node* node, int code) override;

    // a becomes the polygon-offset factor, b the units.
    void setDepthBias(float a, float b);
    // True draws the casters without their own programs.
    void setShaderProgramsIgnored(bool ignored);

    quarn::graphics::Shader* getDepthShader() const { return m_depthShader.get(); }

private:
    quarn::core::RefPtr<quarn::graphics::Shader> m_depthShader;
};

using ShadowMapRendererRefPtr = quarn::core::RefPtr<ShadowMapRenderer>;

} // namespace quarn::fx
