/*
 * Renders two quad passes in sequence, the first into an intermediate texture and the second from
 * that texture into the pass's own target. Both compile and drawImpl build the pair when it is
 * missing and reuse it afterwards. Changing a blur setting or the source drops the pair, so the
 * next build copies the current values into fresh materials. The order in m_passes matters,
 * because the last entry is taken to be the one that writes the final target.
 */
#include "quarn/modules/fx/blurrenderpass.h"

#include "quarn/graphics/display.h"
#include "quarn/graphics/pixelbuffer.h"
#include "quarn/graphics/texturerendertarget.h"
#include "quarn/modules/fx/postprocess/blurmaterial.h"
#include "quarn/render/renderqueue.h"

namespace quarn::fx {

using quarn::fx::postprocess::BlurMaterial;
using quarn::graphics::Display;
using quarn::render::QuadRenderPass;

BlurRenderPass::BlurRenderPass()
{
    setName("BlurRenderPass");
}

BlurRenderPass::~BlurRenderPass() = default;

// The new pass gets its own material with the settings as they are now. m_passes takes a reference
// before the local one ends, so the returned pointer stays valid until the passes are dropped.
QuadRenderPass* BlurRenderPass::createPass(bool horizontal, quarn::graphics::Texture* source,
                                           quarn::graphics::RenderTarget* target)
{
    quarn::render::QuadRenderPassRefPtr pass(new QuadRenderPass);
    postprocess::BlurMaterialRefPtr material(new BlurMaterial);
    material->setHorizontal(horizontal);
    material->setKernelSize(m_kernelSize);
    material->setStandardDeviation(m_standardDeviation);
    material->setSwizzle(m_swizzleOperator);
    material->setTexture(source);
    pass->setMaterial(material.get());
    pass->setRenderTarget(target);
    m_passes.push_back(pass);
    return pass.get();
}

bool BlurRenderPass::createPasses()
{
    dropPasses();
    if (!m_texture)
        return false;
    const quarn::graphics::PixelBuffer* pixels = m_texture->getPixelBuffer();
    // A texture without a pixel buffer asks for an intermediate of 0 by 0.
    const std::int32_t width = pixels ? std::int32_t(pixels->getWidth()) : 0;
    const std::int32_t height = pixels ? std::int32_t(pixels->getHeight()) : 0;
    quarn::graphics::TextureRenderTargetRefPtr intermediate(
        quarn::graphics::TextureRenderTarget::createColorTextureRenderTarget(width, height));
    createPass(true, m_texture.get(), intermediate.get());
    // Must come second: it reads what the horizontal pass wrote, and setRenderTarget finds it
    // through back().
    createPass(false, intermediate ? intermediate->getColorTexture() : nullptr, getRenderTarget());
    return true;
}

void BlurRenderPass::dropPasses()
{
    m_passes.clear();
}

void BlurRenderPass::dropSettingsPasses()
{
    // Compiled commands point into the dropped passes and their
    // intermediate target.
    dropPasses();
    invalidateOwner();
}

void BlurRenderPass::setRenderTarget(quarn::graphics::RenderTarget* target)
{
    RenderPass::setRenderTarget(target);
    if (!m_passes.empty())
        m_passes.back()->setRenderTarget(target);
}

void BlurRenderPass::compile(quarn::render::backend::CommandList& commands)
{
    if (m_passes.empty() && !createPasses())
        return;
    for (const auto& pass : m_passes)
        pass->compile(commands);
}

void BlurRenderPass::drawImpl(quarn::scene::VisibilitySet& visibilitySet, quarn::render::Renderer& renderer,
                              quarn::objects::Camera* camera)
{
    if (m_passes.empty() && !createPasses())
        return;
    Display& display = Display::instance();
    const quarn::graphics::Viewport saved = display.getViewport();
    // The viewport comes back however drawing ends; each target is unbound
    // before the next pass or the exception goes on.
    struct ViewportScope
    {
        Display& display;
        const quarn::graphics::Viewport& viewport;
        ~ViewportScope() { display.setViewport(viewport); }
    } restore{display, saved};
    for (const auto& pass : m_passes) {
        quarn::graphics::RenderTarget* target = pass->getRenderTarget();
        if (target) {
            target->bind();
            display.setViewport(target->getViewport());
        } else {
            // The pass before may have set its own target's viewport, so a pass without a target
            // needs the caller's viewport again.
            display.setViewport(saved);
        }
        struct UnbindScope
        {
            quarn::graphics::RenderTarget* target;
            ~UnbindScope()
            {
                if (target)
                    target->unbind();
            }
        } unbind{target};
        if (pass->getClearFlags() != 0)
            display.clear(pass->getClearFlags(), pass->getClearColor());
        // Binding, viewport and clearing are done above, so this goes straight to the quad draw;
        // the qualified name bypasses any override.
        pass->QuadRenderPass::drawImpl(visibilitySet, renderer, camera);
    }
}

void BlurRenderPass::dump(std::ostream& out) const
{
    RenderPass::dump(out);
    // Passes are listed only while they are built; after a setter has dropped them just the base
    // output is left.
    for (const auto& pass : m_passes)
        pass->dump(out);
}

void BlurRenderPass::setStandardDeviation(float standardDeviation)
{
    // Checked before the store: if the check throws, the old value and the built passes stay in
    // use.
    BlurMaterial::checkStandardDeviation(standardDeviation);
    m_standardDeviation = standardDeviation;
    dropSettingsPasses();
}

void BlurRenderPass::setKernelSize(std::int32_t kernelSize)
{
    BlurMaterial::checkKernelSize(kernelSize);
    m_kernelSize = kernelSize;
    dropSettingsPasses();
}

void BlurRenderPass::setTexture(quarn::graphics::Texture* texture)
{
    m_texture = texture;
    dropSettingsPasses();
}

void BlurRenderPass::setSwizzleOperator(const std::string& swizzle)
{
    BlurMaterial::checkSwizzle(swizzle);
    m_swizzleOperator = swizzle;
    dropSettingsPasses();
}

} // namespace quarn::fx
