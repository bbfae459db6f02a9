/*
 * Registers input bindings driven by key codes, and the profiler pass that one of them takes. Four
 * of the bindings derive, directly or through another, from AbstractKeyInputBinding;
 * UniformInputBinding builds on InputBinding and takes two keys. The multi-pass binding also
 * exposes its passes as a container that scripts can edit.
 */
#include <vector>

#include "quarn/framework/profilerrenderpass.h"
#include "quarn/framework/screenshotinputbinding.h"
#include "quarn/framework/togglerenderpassinputbinding.h"
#include "quarn/framework/uniforminputbinding.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflectors/assets/containeraccessors.h"
#include "quarn/reflectors/framework/frameworkreflectors.h"

namespace quarn::frameworkreflectors {

using quarn::reflect::Reflector;

// Developer keys; key codes arrive as numbers.
void reflectKeyBindings()
{
    using namespace quarn::framework;
    using quarn::input::AbstractKeyInputBinding;
    using quarn::render::RenderPass;
    // The key code is the one value a constructor accepts; render target and exporter are supplied
    // through their properties.
    Reflector<ScreenshotInputBinding>("quarn::framework::ScreenshotInputBinding")
        .base<AbstractKeyInputBinding>()
        .constructor<>()
        .constructor<int>({"keyCode"})
        .property("renderTarget", &ScreenshotInputBinding::getRenderTarget, &ScreenshotInputBinding::setRenderTarget)
        .property("exporter", &ScreenshotInputBinding::getExporter, &ScreenshotInputBinding::setExporter);
    // Registered ahead of ToggleProfilerRenderPassInputBinding, which names it as its base and
    // gets the renderPass property from it.
    Reflector<ToggleRenderPassInputBinding>("quarn::framework::ToggleRenderPassInputBinding")
        .base<AbstractKeyInputBinding>()
        .constructor<>()
        .constructor<int, RenderPass*>({"keyCode", "renderPass"})
        .property("renderPass", &ToggleRenderPassInputBinding::getRenderPass,
                  &ToggleRenderPassInputBinding::setRenderPass);
    Reflector<ToggleMultiRenderPassInputBinding> multi("quarn::framework::ToggleMultiRenderPassInputBinding");
    multi.base<AbstractKeyInputBinding>().constructor<>().constructor<int>({"keyCode"});
    // Scripts fill the cycle through the container: add, remove, clear.
    multi.property("renderPasses", &ToggleMultiRenderPassInputBinding::getRenderPasses);
    // The element type is a plain RenderPass*, so the callbacks take RenderPass* const&, a
    // reference to a constant pointer; the pass behind it stays modifiable.
    quarn::assetsreflectors::makeContainer<ToggleMultiRenderPassInputBinding, RenderPass*>(
        multi.lastProperty(),
        {[](ToggleMultiRenderPassInputBinding& binding) {
             // Builds a new list of plain pointers from the pointer objects the binding holds:
             // three passes give three entries in the same order. Changing this list leaves the
             // binding as it was, so edits must go through the add, remove and clear callbacks.
             std::vector<RenderPass*> passes;
             for (const auto& pass : binding.getRenderPasses())
                 passes.push_back(pass.get());
             return passes;
         },
         [](ToggleMultiRenderPassInputBinding& binding, RenderPass* const& pass) { binding.addRenderPass(pass); },
         [](ToggleMultiRenderPassInputBinding& binding, RenderPass* const& pass) { binding.removeRenderPass(pass); },
         [](ToggleMultiRenderPassInputBinding& binding) { binding.clearRenderPasses(); }});
    // Takes a ProfilerRenderPass where the base takes a RenderPass, and registers no default
    // constructor.
    Reflector<ToggleProfilerRenderPassInputBinding>("quarn::framework::ToggleProfilerRenderPassInputBinding")
        .base<ToggleRenderPassInputBinding>()
        .constructor<int, ProfilerRenderPass*>({"keyCode", "renderPass"});
    // Both keys are plain ints, so the compiler cannot catch a swap: by the names listed, (10, 11,
    // 0.5f, uniform) means 10 decrements, 11 increments and the step is 0.5.
    Reflector<UniformInputBinding>("quarn::framework::UniformInputBinding")
        .base<quarn::input::InputBinding>()
        .constructor<>()
        .constructor<int, int, float, quarn::graphics::Uniform*>({"decrementKey", "incrementKey", "step", "uniform"})
        .property("uniform", &UniformInputBinding::getUniform, &UniformInputBinding::setUniform)
        .property("decrementEventName", &UniformInputBinding::getDecrementEventName,
                  &UniformInputBinding::setDecrementEventName)
        .property("incrementEventName", &UniformInputBinding::getIncrementEventName,
                  &UniformInputBinding::setIncrementEventName);
    Reflector<ProfilerRenderPass>("quarn::framework::ProfilerRenderPass")
        .base<quarn::render::passes::OrthogonalRenderPass>()
        .constructor<>();
}

} // namespace quarn::frameworkreflectors
