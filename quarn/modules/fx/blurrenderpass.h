#pragma once

#include <string>
#include <vector>

#include "quarn/graphics/texture.h"
#include "quarn/render/quadrenderpass.h"
#include "quarn/render/renderpass.h"

namespace quarn::fx {

// Blurs a texture into the pass's render target with a separable Gaussian:
// a horizontal quad pass into an intermediate target of the texture's size,
// then a vertical one into the target. The two passes are built on demand
// and dropped whenever a property changes.
class BlurRenderPass : public quarn::render::RenderPass
{
public:
    BlurRenderPass();
    ~BlurRenderPass() override;

    // Also retargets the vertical pass when the passes exist.
    void setRenderTarget(quarn::graphics::RenderTarget* target) override;
    // The two passes' commands; none of its own.
    void compile(quarn::render::backend::CommandList& commands) override;
    void drawImpl(quarn::scene::VisibilitySet& visibilitySet, quarn::render::Renderer& renderer,
                  quarn::objects::Camera* camera) override;
    void dump(std::ostream& out) const override;

    // Builds both passes afresh; false, and no passes, without a texture.
    bool createPasses();
    const std::vector<quarn::render::QuadRenderPassRefPtr>& getPasses() const { return m_passes; }

    float getStandardDeviation() const { return m_standardDeviation; }
    // Refuses 0 and below.
    void setStandardDeviation(float standardDeviation);
    std::int32_t getKernelSize() const { return m_kernelSize; }
    // Refuses sizes below 1.
    void setKernelSize(std::int32_t kernelSize);
    quarn::graphics::Texture* getTexture() const { return m_texture.get(); }
    void setTexture(quarn::graphics::Texture* texture);
    const std::string& getSwizzleOperator() const { return m_swizzleOperator; }
    // Refuses anything but one to four of r, g, b and a.
    void setSwizzleOperator(const std::string& swizzle);

private:
    quarn::render::QuadRenderPass* createPass(bool horizontal, quarn::graphics::Texture* source,
                                              quarn::graphics::RenderTarget* target);
    void dropPasses();
    // For the setters: drops the passes and has the owner compile again.
    void dropSettingsPasses();

    std::vector<quarn::render::QuadRenderPassRefPtr> m_passes;
    quarn::graphics::TextureRefPtr m_texture;
    float m_standardDeviation = 3.0f;
    std::int32_t m_kernelSize = 5;
    std::string m_swizzleOperator = "rgba";
};

using BlurRenderPassRefPtr = quarn::core::RefPtr<BlurRenderPass>;

} // namespace quarn::fx
