#pragma once

#include <memory>

#include "quarn/input/inputbindingset.h"
#include "quarn/objects/light.h"
#include "quarn/render/multipassrenderer.h"
#include "quarn/render/separaterenderpass.h"

namespace quarn::pebblewick::renderer {

// A stage's main pass: its scene through its camera, with a sun light and
// the bindings render passes may want. A renderer script that compiles its
// passes asks for the multi-pass renderer; the stage manager then executes
// that instead of drawing the scene separately.
class LevelRenderPass : public quarn::render::SeparateRenderPass
{
public:
    LevelRenderPass();
    ~LevelRenderPass() override;

    quarn::objects::Light* getDiffuseLight() const { return m_diffuseLight.get(); }
    quarn::input::InputBindingSet* getRenderPassInputBindingSet() const { return m_inputBindingSet.get(); }
    // Made on first request.
    quarn::render::MultiPassRenderer* getMultiPassRenderer();
    // Null until someone asked for it.
    quarn::render::MultiPassRenderer* findMultiPassRenderer() const { return m_multiPassRenderer.get(); }

private:
    quarn::objects::LightRefPtr m_diffuseLight;
    quarn::core::RefPtr<quarn::input::InputBindingSet> m_inputBindingSet;
    std::unique_ptr<quarn::render::MultiPassRenderer> m_multiPassRenderer;
};

using LevelRenderPassRefPtr = quarn::core::RefPtr<LevelRenderPass>;

} // namespace quarn::pebblewick::renderer
