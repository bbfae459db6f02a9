/*
 * Describes the three renderer managers to the reflection system, so that scripts can call them
 * and use their slot enumerators by name. Each function builds one description in a single chain
 * on a temporary Reflector and returns the finished Type; the functions share no state. None of
 * the descriptions declares a base or a constructor, so scripts work on managers they are handed,
 * such as the pass and target managers that the Stage description offers as properties.
 */
#include "apps/pebblewick/renderer/renderpassmanager.h"
#include "apps/pebblewick/renderer/rendertargetmanager.h"
#include "apps/pebblewick/renderer/uniformmanager.h"
#include "quarn/graphics/uniform.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflectors/pebblewick/pebblewickreflectors.h"

namespace quarn::pebblewickreflectors {

namespace {

using quarn::pebblewick::renderer::RenderPassManager;
using quarn::pebblewick::renderer::RenderTargetManager;
using quarn::pebblewick::renderer::UniformManager;

// Scripts name slots by the enumerators and pass plain numbers.
void registerRenderPass(RenderPassManager* manager, int index, quarn::core::RefCounted* pass)
{
    // The number is forwarded unchanged, so an enumerator and a plain literal of the same value
    // reach the same slot. The script gets no result back.
    manager->registerRenderPass(index, pass);
}

} // namespace

quarn::reflect::Type* reflectRenderPassManager()
{
    using R = RenderPassManager;
    // registerRenderPass is bound to the free function above, whose first parameter takes the
    // place of the object; the other two methods are bound straight to the class. Each enumeration
    // entry pairs a script name with the C++ enumerator instead of a literal number, so
    // renumbering the enum does not disturb scripts that use the names. A new enumerator has to be
    // added here by hand before scripts can name it.
    return quarn::reflect::Reflector<R>("quarn::pebblewick::renderer::RenderPassManager")
        .method("registerRenderPass", &registerRenderPass)
        .method("getRenderPass", &R::getRenderPass)
        .method("replaceRenderTarget", &R::replaceRenderTarget)
        .enumeration<R::RenderPassIndex>(
            "quarn::pebblewick::renderer::RenderPassManager::RenderPassIndex",
            {{"RP_SHADOW_MAP", R::RP_SHADOW_MAP},
             {"RP_PRE_PASS", R::RP_PRE_PASS},
             {"RP_SOFT_SHADOWS", R::RP_SOFT_SHADOWS},
             {"RP_SCENE", R::RP_SCENE},
             {"RP_SCENE_BLUR", R::RP_SCENE_BLUR},
             {"RP_DEPTH_OF_FIELD", R::RP_DEPTH_OF_FIELD},
             {"RP_OUTLINES", R::RP_OUTLINES},
             {"RP_PARTICLES", R::RP_PARTICLES},
             {"RP_FLUFF", R::RP_FLUFF},
             {"RP_HIGHLIGHT", R::RP_HIGHLIGHT},
             {"RP_HIGHLIGHT_EDGE", R::RP_HIGHLIGHT_EDGE},
             {"RP_HIGHLIGHT_OVERDRAW", R::RP_HIGHLIGHT_OVERDRAW},
             {"RP_HIGHLIGHT_COMBINE", R::RP_HIGHLIGHT_COMBINE},
             {"RP_VIGNETTE", R::RP_VIGNETTE},
             {"RP_FXAA", R::RP_FXAA},
             {"RP_ORTHO", R::RP_ORTHO},
             {"RP_SCENARIO", R::RP_SCENARIO},
             {"RP_FADE", R::RP_FADE},
             {"RP_PROFILER", R::RP_PROFILER}})
        .type();
}

quarn::reflect::Type* reflectRenderTargetManager()
{
    using R = RenderTargetManager;
    // All four methods are member pointers here, with no forwarding function, so a changed
    // signature in the class changes what scripts must pass.
    return quarn::reflect::Reflector<R>("quarn::pebblewick::renderer::RenderTargetManager")
        .method("registerRenderTarget", &R::registerRenderTarget)
        .method("getRenderTarget", &R::getRenderTarget)
        .method("getColorBuffer", &R::getColorBuffer)
        .method("getDepthBuffer", &R::getDepthBuffer)
        .enumeration<R::RenderTargetIndex>("quarn::pebblewick::renderer::RenderTargetManager::RenderTargetIndex",
                                           {{"RT_SHADOW_MAP", R::RT_SHADOW_MAP},
                                            {"RT_PRE_PASS", R::RT_PRE_PASS},
                                            {"RT_SHADOW_TEXTURE", R::RT_SHADOW_TEXTURE},
                                            {"RT_SCENE", R::RT_SCENE},
                                            {"RT_TEMP1", R::RT_TEMP1},
                                            {"RT_TEMP2", R::RT_TEMP2},
                                            {"RT_HIGHLIGHT", R::RT_HIGHLIGHT},
                                            {"RT_FRAME_BUFFER", R::RT_FRAME_BUFFER}})
        .type();
}

quarn::reflect::Type* reflectUniformManager()
{
    using U = UniformManager;
    // The enumeration has a single entry, and a further slot needs its own pair before scripts can
    // refer to it by name.
    return quarn::reflect::Reflector<U>("quarn::pebblewick::renderer::UniformManager")
        .method("createTimeUniform", &U::createTimeUniform)
        .method("registerUniform", &U::registerUniform)
        .method("getUniform", &U::getUniform)
        .method("createBrightnessUniform", &U::createBrightnessUniform)
        .enumeration<U::UniformIndex>("quarn::pebblewick::renderer::UniformManager::UniformIndex",
                                      {{"UNIFORM_CAMERA_SHAKE", U::UNIFORM_CAMERA_SHAKE}})
        .type();
}

} // namespace quarn::pebblewickreflectors
