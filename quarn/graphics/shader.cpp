/*
 * Holds render states in an array indexed by state id and sends them through a render state cache.
 * The typed getters and setters are generated by macros on top of stateOf and setRenderStateSlot,
 * and the latter refuses a state whose id differs from the slot. State objects are reference
 * counted and may sit in several shaders at once, so mergeStates and cloneUnshared work on clones,
 * while clone and combine share. A draw calls apply, which sends the states and then binds the
 * shader programs, and afterwards finish, which unbinds them.
 */
#include "quarn/graphics/shader.h"

#include <ostream>
#include <string>

#include "quarn/core/logger.h"
#include "quarn/core/outofboundsexception.h"
#include "quarn/graphics/alphablendstate.h"
#include "quarn/graphics/alphateststate.h"
#include "quarn/graphics/cullstate.h"
#include "quarn/graphics/depthbufferstate.h"
#include "quarn/graphics/display.h"
#include "quarn/graphics/fillstate.h"
#include "quarn/graphics/fogstate.h"
#include "quarn/graphics/lightstate.h"
#include "quarn/graphics/logicalblendstate.h"
#include "quarn/graphics/materialstate.h"
#include "quarn/graphics/renderstatecache.h"
#include "quarn/graphics/shaderprogramcompilation.h"
#include "quarn/graphics/shaderprogramstate.h"
#include "quarn/graphics/shadestate.h"
#include "quarn/graphics/stencilbufferstate.h"
#include "quarn/graphics/texturestate.h"

namespace quarn::graphics {

namespace {

// The slot is unsigned, so a negative index converted on the way in becomes a huge number and
// fails the same test.
void checkSlot(std::uint32_t slot)
{
    if (slot >= RenderState::RENDER_STATE_COUNT)
        QUARN_THROW(quarn::core::OutOfBoundsException, slot, RenderState::RENDER_STATE_COUNT);
}

// With a fragment program the fixed-function fog, light, material and shade
// states have no effect and are neither compared nor sent.
const std::int32_t PROGRAMMABLE_IDS[] = {
    RenderState::ID_ALPHA_BLEND,  RenderState::ID_ALPHA_TEST,     RenderState::ID_CULL,
    RenderState::ID_DEPTH_BUFFER, RenderState::ID_FILL,           RenderState::ID_LOGICAL_BLEND,
    RenderState::ID_SHADER_PROGRAM, RenderState::ID_STENCIL_BUFFER, RenderState::ID_TEXTURE};

} // namespace

Shader::Shader() = default;

Shader::Shader(const Shader& other) : Material(other), m_states(other.m_states), m_cache(other.m_cache)
{
    dropShader();
}

Shader::~Shader() = default;

void Shader::getColors(std::int32_t, std::int32_t, std::int32_t, Color&, Color&) {}

bool Shader::equals(Material& material)
{
    if (&material == this)
        return true;
    const Shader* other = dynamic_cast<const Shader*>(&material);
    if (!other)
        return false;
    for (std::uint32_t slot = 0; slot < RenderState::RENDER_STATE_COUNT; ++slot) {
        const RenderState* mine = m_states[slot].get();
        const RenderState* theirs = other->m_states[slot].get();
        // Two empty slots match, an empty and a filled one do not. equals is only called when both
        // states exist.
        if (!mine || !theirs) {
            if (mine != theirs)
                return false;
        } else if (!mine->equals(*theirs)) {
            return false;
        }
    }
    return true;
}

Shader* Shader::clone()
{
    return new Shader(*this);
}

Shader* Shader::cloneUnshared()
{
    // clone is virtual, so a subclass that overrides it keeps its own type in the copy. Replacing
    // a slot below drops only the copy's reference and leaves this shader's state alone.
    Shader* copy = clone();
    for (RenderStateRefPtr& state : copy->m_states) {
        if (state)
            state = state->clone();
    }
    return copy;
}

void Shader::print(std::ostream& out)
{
    out << (getName().empty() ? "<unnamed shader>" : getName()) << "\n";
    for (const RenderStateRefPtr& state : m_states) {
        if (!state)
            continue;
        out << "---\n";
        state->print(out);
        out << "\n";
    }
}

Shader* Shader::createShader(Display&)
{
    return this;
}

void Shader::buildShader(Shader&)
{
    const DepthBufferState* depth = getDepthBufferState();
    // A shader without a depth state counts as writing depth, so it gets the warning too.
    if (isTransparent() && (!depth || depth->isWritable()))
        QUARN_LOG(LOG_WARNING) << "Shader uses transparency but has depthbuffer writes enabled!" << std::endl;
}

std::uint32_t Shader::apply(std::uint32_t, const quarn::render::DrawingContext* context)
{
    // m_cache stays null until a state is stored through setRenderStateSlot; until then the
    // display singleton's cache serves.
    RenderStateCache& cache = m_cache ? *m_cache : Display::instance().renderStateCache();
    const ShaderProgramState* programs = getShaderProgramState();
    std::uint32_t sent = 0;
    if (programs && programs->getFragmentProgram()) {
        // Empty slots are passed on as null together with their id, which tells the cache the kind
        // that has no state here.
        for (std::int32_t id : PROGRAMMABLE_IDS)
            sent += cache.applyState(m_states[id].get(), static_cast<std::uint32_t>(id)) ? 1 : 0;
    } else {
        for (std::uint32_t id = 0; id < RenderState::RENDER_STATE_COUNT; ++id)
            sent += cache.applyState(m_states[id].get(), id) ? 1 : 0;
    }
    // The state's own apply made the compilation when it was sent.
    if (programs && programs->getCompilation())
        programs->getCompilation()->bind(context);
    // The count covers states only: an existing compilation is bound on each apply, even when the
    // cache sent nothing.
    return sent;
}

void Shader::finish()
{
    const ShaderProgramState* programs = getShaderProgramState();
    if (programs && programs->getCompilation())
        programs->getCompilation()->unbind();
}

void Shader::combine(const Shader& overriding, Shader& result) const
{
    // Slots are handled one at a time and read before they are written, so the result may be this
    // shader or the overriding one.
    for (std::uint32_t slot = 0; slot < RenderState::RENDER_STATE_COUNT; ++slot)
        result.m_states[slot] = overriding.m_states[slot] ? overriding.m_states[slot] : m_states[slot];
}

void Shader::mergeStates(const Shader& other)
{
    for (std::uint32_t slot = 0; slot < RenderState::RENDER_STATE_COUNT; ++slot) {
        RenderStateRefPtr& mine = m_states[slot];
        const RenderStateRefPtr& theirs = other.m_states[slot];
        if (!theirs || mine == theirs)
            continue;
        if (!mine) {
            // A clone, so that later changes made through this shader do not reach the other one.
            mine = theirs->clone();
        } else if (!mine->equals(*theirs)) {
            // Merging into a clone leaves the old state unchanged for other shaders that still
            // hold it; only this slot moves on to the merged state.
            RenderStateRefPtr merged(mine->clone());
            merged->merge(*theirs);
            mine = merged;
        }
    }
}

bool Shader::isTransparent() const
{
    const AlphaBlendState* blend = getAlphaBlendState();
    // With blending enabled but a destination factor of zero, nothing of the target's old colour
    // is added, so the shader counts as opaque.
    return blend && blend->isEnabled() && blend->getDestinationFactor() != AlphaBlendState::BLEND_ZERO;
}

void Shader::update(double time, double deltaTime)
{
    Material::update(time, deltaTime);
    if (ShaderProgramState* programs = getShaderProgramState())
        programs->update(time, deltaTime);
}

RenderState* Shader::getRenderState(std::uint32_t slot) const
{
    checkSlot(slot);
    return m_states[slot].get();
}

void Shader::setRenderStateByID(RenderState* state)
{
    // The slot comes from the state's own id, so of the checks in setRenderStateSlot only the
    // range check can fail here.
    if (state)
        setRenderStateSlot(state, static_cast<std::uint32_t>(state->getID()));
}

void Shader::clearRenderState(std::uint32_t slot)
{
    checkSlot(slot);
    m_states[slot] = nullptr;
}

void Shader::setRenderStateSlot(RenderState* state, std::uint32_t slot)
{
    checkSlot(slot);
    // A state in the wrong slot would be applied as another kind.
    if (state && static_cast<std::uint32_t>(state->getID()) != slot)
        QUARN_THROW(GraphicsException, std::string("A ") + RenderState::getRenderStateName(state->getID()) +
                                           " cannot be stored in the slot of " +
                                           RenderState::getRenderStateName(slot));
    // Reached only after both checks, so a refused state leaves the slot and the cache as they
    // were.
    m_states[slot] = state;
    // A null state empties the slot but keeps m_cache, so the last state that was not null decides
    // which cache apply uses.
    if (state)
        m_cache = state->getCache();
}

// Neither the index nor the cast is checked. Callers must pass an id constant of RenderState and
// the class that belongs to it, relying on slot n holding a state of id n.
template <class T> T* Shader::stateOf(std::int32_t id) const
{
    return static_cast<T*>(m_states[id].get());
}

// create points to a member function of Display, such as &Display::createCullState, and is called
// only for an empty slot. A state already there is returned as it is and may be shared, so
// changing it also changes the other shaders that hold it.
template <class T, class Create> T* Shader::getOrCreate(std::int32_t id, Create create)
{
    if (!m_states[id])
        setRenderStateSlot((Display::instance().*create)(), static_cast<std::uint32_t>(id));
    return stateOf<T>(id);
}

// For example, CullState with ID_CULL defines getCullState and setCullState. The setter goes
// through the checks of setRenderStateSlot, and null empties the slot.
#define QUARN_SHADER_SLOT(Kind, id)                                                                                   \
    Kind* Shader::get##Kind() const { return stateOf<Kind>(RenderState::id); }                                        \
    void Shader::set##Kind(Kind* state) { setRenderStateSlot(state, RenderState::id); }

QUARN_SHADER_SLOT(AlphaBlendState, ID_ALPHA_BLEND)
QUARN_SHADER_SLOT(AlphaTestState, ID_ALPHA_TEST)
QUARN_SHADER_SLOT(CullState, ID_CULL)
QUARN_SHADER_SLOT(DepthBufferState, ID_DEPTH_BUFFER)
QUARN_SHADER_SLOT(FillState, ID_FILL)
QUARN_SHADER_SLOT(FogState, ID_FOG)
QUARN_SHADER_SLOT(LightState, ID_LIGHT)
QUARN_SHADER_SLOT(LogicalBlendState, ID_LOGICAL_BLEND)
QUARN_SHADER_SLOT(MaterialState, ID_MATERIAL)
QUARN_SHADER_SLOT(ShadeState, ID_SHADE)
QUARN_SHADER_SLOT(ShaderProgramState, ID_SHADER_PROGRAM)
QUARN_SHADER_SLOT(StencilBufferState, ID_STENCIL_BUFFER)
QUARN_SHADER_SLOT(TextureState, ID_TEXTURE)

#undef QUARN_SHADER_SLOT

#define QUARN_SHADER_GET_OR_CREATE(Kind, id)                                                                          \
    Kind* Shader::getOrCreate##Kind() { return getOrCreate<Kind>(RenderState::id, &Display::create##Kind); }

QUARN_SHADER_GET_OR_CREATE(AlphaBlendState, ID_ALPHA_BLEND)
QUARN_SHADER_GET_OR_CREATE(AlphaTestState, ID_ALPHA_TEST)
QUARN_SHADER_GET_OR_CREATE(CullState, ID_CULL)
QUARN_SHADER_GET_OR_CREATE(DepthBufferState, ID_DEPTH_BUFFER)
QUARN_SHADER_GET_OR_CREATE(FillState, ID_FILL)
QUARN_SHADER_GET_OR_CREATE(LightState, ID_LIGHT)
QUARN_SHADER_GET_OR_CREATE(LogicalBlendState, ID_LOGICAL_BLEND)
QUARN_SHADER_GET_OR_CREATE(MaterialState, ID_MATERIAL)
QUARN_SHADER_GET_OR_CREATE(ShaderProgramState, ID_SHADER_PROGRAM)
QUARN_SHADER_GET_OR_CREATE(TextureState, ID_TEXTURE)

#undef QUARN_SHADER_GET_OR_CREATE

Shader* Shader::createDefaultShader(Display& display)
{
    Shader* shader = new Shader;
    // The slots are written directly, so m_cache stays null and no kind check runs: the loop
    // relies on createRenderStateByID returning a state of the id it was asked for.
    for (std::uint32_t id = 0; id < RenderState::RENDER_STATE_COUNT; ++id)
        shader->m_states[id] = createRenderStateByID(display, id);
    return shader;
}

} // namespace quarn::graphics
