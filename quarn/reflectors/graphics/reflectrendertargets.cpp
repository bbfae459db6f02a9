/*
 * Describes two render target classes to the reflection system, so that their members can be
 * reached by name. Each function fills in a Reflector for one class and returns the resulting
 * Type. TextureRenderTarget names RenderTarget as its base and adds a "textures" container, whose
 * accessors forward to the target's own add, remove and clear methods. Neither class gets a
 * constructor here; texture targets come from the registered create methods instead.
 */
#include "quarn/graphics/rendertarget.h"
#include "quarn/graphics/texturerendertarget.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflectors/assets/containeraccessors.h"
#include "quarn/reflectors/graphics/texturereflectors.h"

namespace quarn::graphicsreflectors {

using namespace quarn::graphics;
using quarn::reflect::Reflector;

quarn::reflect::Type* reflectRenderTarget()
{
    return Reflector<RenderTarget>("quarn::graphics::RenderTarget")
        .base<quarn::core::RefCounted>()
        .property("viewport", &RenderTarget::getViewport, &RenderTarget::setViewport)
        .property("sRGB", &RenderTarget::getSRGB, &RenderTarget::setSRGB)
        .method("removeAllTextures", &RenderTarget::removeAllTextures)
        .refPtr()
        .type();
}

quarn::reflect::Type* reflectTextureRenderTarget()
{
    using Target = TextureRenderTarget;
    Reflector<Target> reflector("quarn::graphics::TextureRenderTarget");
    reflector.base<RenderTarget>().property("textures", &Target::getTextures);
    // lastProperty() has to be read while "textures" is still the newest property; registering
    // "width" first would attach these accessors to the wrong one. Add and remove unwrap the
    // TextureRefPtr and pass the raw pointer.
    quarn::assetsreflectors::makeContainer<Target, TextureRefPtr>(
        reflector.lastProperty(),
        {[](Target& owner) { return owner.getTextures(); },
         [](Target& owner, const TextureRefPtr& texture) { owner.addTexture(texture.get()); },
         [](Target& owner, const TextureRefPtr& texture) { owner.removeTexture(texture.get()); },
         [](Target& owner) { owner.removeAllTextures(); }});
    // Width and height are given a getter but no setter. The cast further down picks the
    // two-integer overload of createColorTextureRenderTarget, since a bare address would be
    // ambiguous.
    return reflector.property("width", &Target::getWidth)
        .property("height", &Target::getHeight)
        .method("getColorTexture", &Target::getColorTexture)
        .method("getDepthTexture", &Target::getDepthTexture)
        .method("isSupported", &Target::isSupported)
        .method("createTextureRenderTarget", &Target::createTextureRenderTarget)
        .method("createColorTextureRenderTarget",
                static_cast<Target* (*)(std::int32_t, std::int32_t)>(&Target::createColorTextureRenderTarget))
        .method("createColorAndAlphaTextureRenderTarget", &Target::createColorAndAlphaTextureRenderTarget)
        .method("createColorAlphaAndDepthTextureRenderTarget",
                &Target::createColorAlphaAndDepthTextureRenderTarget)
        .method("createColorAndDepthTextureRenderTarget", &Target::createColorAndDepthTextureRenderTarget)
        .method("createDepthTextureRenderTarget", &Target::createDepthTextureRenderTarget)
        .refPtr()
        .type();
}

} // namespace quarn::graphicsreflectors
