#pragma once

#include <array>
#include <cstdint>

#include "quarn/graphics/material.h"
#include "quarn/graphics/renderstate.h"

namespace quarn::render {
// The render job being drawn is the drawing context the shader hands on.
struct RenderJob;
using DrawingContext = RenderJob;
}

namespace quarn::graphics {

class AlphaBlendState;
class AlphaTestState;
class CullState;
class DepthBufferState;
class FillState;
class FogState;
class LightState;
class LogicalBlendState;
class MaterialState;
class ShadeState;
class ShaderProgramState;
class StencilBufferState;
class TextureState;
class RenderStateCache;

// The complete set of render states for drawing something: slot n holds a
// state of id n or nothing. A shader is the material whose shader is itself.
class Shader : public Material
{
public:
    Shader();
    Shader(const Shader& other);
    ~Shader() override;

    // Leaves both colours as they are.
    void getColors(std::int32_t a, std::int32_t b, std::int32_t c, Color& first, Color& second) override;
    // Equal states in every slot.
    bool equals(Material& other) override;
    // Shares the state objects.
    Shader* clone() override;
    // Shares no state object.
    Shader* cloneUnshared() override;
    void print(std::ostream& out) override;
    Shader* createShader(Display& display) override;
    // Only checks the shader: warns when it blends with depth writes on.
    void buildShader(Shader& shader) override;
    // Sends the states through the render-state cache; returns how many
    // were sent. The pass index only matters to multi-pass shaders.
    virtual std::uint32_t apply(std::uint32_t pass, const quarn::render::DrawingContext* context);
    // Unbinds the shader programs bound by apply.
    virtual void finish();
    // Every slot of the result: the overriding shader's state when it has
    // one, else this shader's (shared).
    virtual void combine(const Shader& overriding, Shader& result) const;
    // Makes the other shader's states take effect here without modifying a
    // state that may be shared: the other's states win, texture units add up.
    virtual void mergeStates(const Shader& other);
    // Blends with a destination factor other than zero.
    virtual bool isTransparent() const;
    virtual std::uint32_t passCount() const { return 1; }
    // The controllers, then the shader programs' uniforms.
    void update(double time, double deltaTime) override;

    // Slot indexes come from scripts: one outside 0..12 throws.
    RenderState* getRenderState(std::uint32_t slot) const;
    // Null is ignored; otherwise stored in the slot of its id.
    void setRenderStateByID(RenderState* state);
    void clearRenderState(std::uint32_t slot);
    // Stores the state (may be null) in the slot, taking over its cache. A
    // state of another kind than the slot's throws.
    void setRenderStateSlot(RenderState* state, std::uint32_t slot);
    RenderStateCache* getRenderStateCache() const { return m_cache; }

    AlphaBlendState* getAlphaBlendState() const;
    void setAlphaBlendState(AlphaBlendState* state);
    AlphaTestState* getAlphaTestState() const;
    void setAlphaTestState(AlphaTestState* state);
    CullState* getCullState() const;
    void setCullState(CullState* state);
    DepthBufferState* getDepthBufferState() const;
    void setDepthBufferState(DepthBufferState* state);
    FillState* getFillState() const;
    void setFillState(FillState* state);
    FogState* getFogState() const;
    void setFogState(FogState* state);
    LightState* getLightState() const;
    void setLightState(LightState* state);
    LogicalBlendState* getLogicalBlendState() const;
    void setLogicalBlendState(LogicalBlendState* state);
    MaterialState* getMaterialState() const;
    void setMaterialState(MaterialState* state);
    ShadeState* getShadeState() const;
    void setShadeState(ShadeState* state);
    ShaderProgramState* getShaderProgramState() const;
    void setShaderProgramState(ShaderProgramState* state);
    StencilBufferState* getStencilBufferState() const;
    void setStencilBufferState(StencilBufferState* state);
    TextureState* getTextureState() const;
    void setTextureState(TextureState* state);

    // The state of the kind, made by the display singleton when missing.
    AlphaBlendState* getOrCreateAlphaBlendState();
    AlphaTestState* getOrCreateAlphaTestState();
    CullState* getOrCreateCullState();
    DepthBufferState* getOrCreateDepthBufferState();
    FillState* getOrCreateFillState();
    LightState* getOrCreateLightState();
    LogicalBlendState* getOrCreateLogicalBlendState();
    MaterialState* getOrCreateMaterialState();
    ShaderProgramState* getOrCreateShaderProgramState();
    TextureState* getOrCreateTextureState();

    // A shader holding one new state of every kind of the display.
    static Shader* createDefaultShader(Display& display);

private:
    template <class T> T* stateOf(std::int32_t id) const;
    template <class T, class Create> T* getOrCreate(std::int32_t id, Create create);

    std::array<RenderStateRefPtr, RenderState::RENDER_STATE_COUNT> m_states;
    RenderStateCache* m_cache = nullptr;
};

using ShaderRefPtr = quarn::core::RefPtr<Shader>;

} // namespace quarn::graphics
