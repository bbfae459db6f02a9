/*
 * Implements what all render states share: identity, comparison, copying and the reaction to a
 * value change, plus creation by id. A state is tied to a cache, whose current-state slots record
 * what was applied last, and optionally to a listener. Changes end in changed(), which empties the
 * state's slot if it holds this very object and then notifies the listener.
 */
#include "quarn/graphics/renderstate.h"

#include <ostream>
#include <string>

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
#include "quarn/graphics/renderstate/renderstatelistener.h"
#include "quarn/graphics/shaderprogramstate.h"
#include "quarn/graphics/shadestate.h"
#include "quarn/graphics/stencilbufferstate.h"
#include "quarn/graphics/texturestate.h"
#include "quarn/graphics/renderstatecache.h"
#include "quarn/graphics/shader.h"

namespace quarn::graphics {

namespace {

// Indexed by RenderStateID, so the order must follow the enum: entry 2 is "CullState" because
// ID_CULL is 2.
const char* const NAMES[RenderStateIDContainer::RENDER_STATE_COUNT] = {
    "AlphaBlendState", "AlphaTestState",     "CullState",          "DepthBufferState", "FillState",
    "FogState",        "LightState",         "LogicalBlendState",  "MaterialState",    "ShadeState",
    "ShaderProgramState", "StencilBufferState", "TextureState"};

} // namespace

const char* RenderStateIDContainer::getRenderStateName(std::int64_t id)
{
    if (id < 0 || id >= static_cast<std::int64_t>(RENDER_STATE_COUNT))
        return nullptr;
    return NAMES[id];
}

RenderState::RenderState(std::int32_t id, RenderStateCache* cache) : m_id(id), m_cache(cache) {}

// Copies the cache and listener pointers without calling changed(): a new object cannot be in a
// cache slot yet.
RenderState::RenderState(const RenderState& other)
    : RefCounted(other), RenderStateIDContainer(other), m_id(other.m_id), m_cache(other.m_cache),
      m_listener(other.m_listener)
{
}

RenderState::~RenderState()
{
    m_cache = nullptr;
    m_listener = nullptr;
}

RenderState& RenderState::operator=(const RenderState& other)
{
    // Assigning a state to itself neither empties its slot nor notifies the listener.
    if (this != &other)
        takeOverFrom(other);
    return *this;
}

// Compares addresses only, so a different object counts as different even with equal values. Kinds
// that can compare more closely override this.
bool RenderState::differs(const RenderState& current) const
{
    return &current != this;
}

bool RenderState::equals(const RenderState& other) const
{
    if (&other == this)
        return true;
    // equalsImpl expects a state of the same id, so other kinds are turned away before it is
    // called.
    if (other.m_id != m_id)
        return false;
    return equalsImpl(other);
}

void RenderState::print(std::ostream& out) const
{
    const char* name = getRenderStateName(m_id);
    out << (name ? name : "RenderState") << ": " << static_cast<const void*>(this);
}

void RenderState::changed()
{
    if (m_cache) {
        Shader& current = m_cache->getCurrentStates();
        // Only the object in the slot matters; if another state is in effect, the record is still
        // right. Were this state left there after a change, applyState would compare it with
        // itself, find no difference by the default differs, and never send the new values.
        if (current.getRenderState(static_cast<std::uint32_t>(m_id)) == this) {
            // The cache may hold the last reference; this state lives on
            // for its caller.
            addReference();
            current.clearRenderState(static_cast<std::uint32_t>(m_id));
            removeReference();
        }
    }
    // Told last, so a listener already sees the slot emptied.
    if (m_listener)
        m_listener->renderStateChanged(*this);
}

// Makes no comparison first, so the listener is notified even when both states hold equal values.
void RenderState::takeOverFrom(const RenderState& other)
{
    m_cache = other.m_cache;
    m_listener = other.m_listener;
    changed();
}

// Names the kind by the id of the state passed in, not by that of the merge target.
void RenderState::throwWrongKind(const RenderState& other)
{
    const char* name = getRenderStateName(other.m_id);
    QUARN_THROW(GraphicsException, std::string("Cannot merge a ") + (name ? name : "render state") +
                                       " into a render state of another kind");
}

// The switch must stay in step with RenderStateID; an id without a case yields null instead of an
// exception.
RenderState* createRenderStateByID(Display& display, std::uint32_t id)
{
    switch (id) {
    case RenderState::ID_ALPHA_BLEND: return display.createAlphaBlendState();
    case RenderState::ID_ALPHA_TEST: return display.createAlphaTestState();
    case RenderState::ID_CULL: return display.createCullState();
    case RenderState::ID_DEPTH_BUFFER: return display.createDepthBufferState();
    case RenderState::ID_FILL: return display.createFillState();
    case RenderState::ID_FOG: return display.createFogState();
    case RenderState::ID_LIGHT: return display.createLightState();
    case RenderState::ID_LOGICAL_BLEND: return display.createLogicalBlendState();
    case RenderState::ID_MATERIAL: return display.createMaterialState();
    case RenderState::ID_SHADE: return display.createShadeState();
    case RenderState::ID_SHADER_PROGRAM: return display.createShaderProgramState();
    case RenderState::ID_STENCIL_BUFFER: return display.createStencilBufferState();
    case RenderState::ID_TEXTURE: return display.createTextureState();
    default: return nullptr;
    }
}

} // namespace quarn::graphics
