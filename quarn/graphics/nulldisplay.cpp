/*
 * Implements a display that sends nothing to a device but keeps a record of the render states
 * applied to it. The create methods hand out states tied to this display and its state cache.
 * Applying such a state calls recordApplication(), which counts the application and returns the
 * display's own state of that kind, and the applied state then assigns its values to that one.
 * getApplyCount() and getCurrentState() read the record back. Drawing, matrix, light and window
 * calls are dropped, while the ambient colour is stored and can be read again.
 */
#include "quarn/graphics/nulldisplay.h"

#include "quarn/graphics/alphablendstate.h"
#include "quarn/graphics/alphateststate.h"
#include "quarn/graphics/cullstate.h"
#include "quarn/graphics/depthbufferstate.h"
#include "quarn/graphics/fillstate.h"
#include "quarn/graphics/fogstate.h"
#include "quarn/graphics/image.h"
#include "quarn/graphics/indexbuffer.h"
#include "quarn/graphics/lightstate.h"
#include "quarn/graphics/logicalblendstate.h"
#include "quarn/graphics/materialstate.h"
#include "quarn/graphics/nullvertexbuffer.h"
#include "quarn/graphics/nullrenderstate.h"
#include "quarn/graphics/occlusionquery.h"
#include "quarn/graphics/renderstatecache.h"
#include "quarn/graphics/rendertarget.h"
#include "quarn/graphics/shaderprogramstate.h"
#include "quarn/graphics/shadestate.h"
#include "quarn/graphics/stencilbufferstate.h"
#include "quarn/graphics/texturestate.h"
#include "quarn/math/matrix.h"

namespace quarn::graphics {

namespace {

// A null state that records its applications on the null display that
// made it.
template <class X> class DummyRenderState : public NullRenderState<X>
{
public:
    DummyRenderState(RenderStateCache* cache, NullDisplay* display) : NullRenderState<X>(cache), m_display(display) {}
    DummyRenderState(const DummyRenderState&) = default;

    // The display picks the target by id, and the applied state writes its own values into it. The
    // display therefore holds a snapshot: changing this state later does not alter the recorded
    // one until the next apply().
    void apply() override
    {
        RenderState& target = m_display->recordApplication(static_cast<std::uint32_t>(this->getID()));
        // recordApplication() is virtual and may return a state of another class. In that case the
        // application is counted but no values are copied.
        if (DummyRenderState* copy = dynamic_cast<DummyRenderState*>(&target))
            copy->assignFrom(*this);
    }
    // The clone keeps the same display pointer, so its applications go into the same record.
    RenderState* clone() const override { return new DummyRenderState(*this); }

private:
    // The kind's assignment: cache and listener (with invalidation and
    // notification), then the values.
    void assignFrom(const X& source) { X::operator=(source); }

    // Not owned. The state must not be applied once the display is gone.
    NullDisplay* m_display;
};

// Records like the others and then compiles its programs as a real
// shader-program state does; its clones only record.
class NullShaderProgramState : public DummyRenderState<ShaderProgramState>
{
public:
    using DummyRenderState::DummyRenderState;

    void apply() override
    {
        // Recording comes first, so the display's copy is taken before compile() runs. Later
        // applications find a compilation and only record.
        DummyRenderState::apply();
        if (!getCompilation())
            compile();
    }
    // Builds the base class from this object on purpose: the clone loses the compiling apply() and
    // keeps the recording one.
    RenderState* clone() const override { return new DummyRenderState<ShaderProgramState>(*this); }
};

class NullRenderTarget : public RenderTarget
{
public:
    void bind() override {}
    void unbind() override {}
    void clear(std::uint32_t, const Color&, float) override {}
};

class NullOcclusionQuery : public OcclusionQuery
{
public:
    void begin() override {}
    void end() override {}
    // Reports "not available" on every call, so a caller must not loop until the result arrives.
    // The sample count is still set, to 0.
    bool getResult(std::uint32_t& samples) override
    {
        samples = 0;
        return false;
    }
};

} // namespace

NullDisplay::NullDisplay() : m_ambient(0.0f, 0.0f, 0.0f, 1.0f) {}

NullDisplay::~NullDisplay()
{
    releaseCurrentStates();
}

// Drops the recorded states, which were built with this display's cache, before the base class
// closes. The counts stay: after close() getApplyCount() still gives the old numbers while
// getCurrentState() gives null.
void NullDisplay::close()
{
    releaseCurrentStates();
    Display::close();
}

void NullDisplay::update() {}

// Kind serves both as the state class and as part of the method name: AlphaBlendState defines
// createAlphaBlendState(), which returns a DummyRenderState<AlphaBlendState>. The class must be
// complete here, hence the include for each kind.
#define QUARN_NULL_DISPLAY_CREATE(Kind)                                                                               \
    Kind* NullDisplay::create##Kind() { return new DummyRenderState<Kind>(&renderStateCache(), this); }

QUARN_NULL_DISPLAY_CREATE(AlphaBlendState)
QUARN_NULL_DISPLAY_CREATE(AlphaTestState)
QUARN_NULL_DISPLAY_CREATE(CullState)
QUARN_NULL_DISPLAY_CREATE(DepthBufferState)
QUARN_NULL_DISPLAY_CREATE(FillState)
QUARN_NULL_DISPLAY_CREATE(FogState)
QUARN_NULL_DISPLAY_CREATE(LightState)
QUARN_NULL_DISPLAY_CREATE(LogicalBlendState)
QUARN_NULL_DISPLAY_CREATE(MaterialState)
QUARN_NULL_DISPLAY_CREATE(ShadeState)
QUARN_NULL_DISPLAY_CREATE(StencilBufferState)
QUARN_NULL_DISPLAY_CREATE(TextureState)

#undef QUARN_NULL_DISPLAY_CREATE

ShaderProgramState* NullDisplay::createShaderProgramState()
{
    // Written out instead of using the macro because this kind needs the class that also compiles.
    return new NullShaderProgramState(&renderStateCache(), this);
}

VertexBuffer* NullDisplay::createVertexBuffer(Usage usage)
{
    return new NullVertexBuffer(usage);
}

IndexBuffer* NullDisplay::createIndexBuffer(Usage usage)
{
    return new IndexBuffer(usage);
}

// Images live in system memory only, so whatever usage was asked for they
// stay dynamic.
PixelBuffer* NullDisplay::createPixelBuffer(Usage)
{
    return new Image;
}

RenderTarget* NullDisplay::createRenderTarget()
{
    return new NullRenderTarget;
}

OcclusionQuery* NullDisplay::createOcclusionQuery()
{
    return new NullOcclusionQuery;
}

std::uint32_t NullDisplay::getApplyCount(std::uint32_t id) const
{
    return id < RenderState::RENDER_STATE_COUNT ? m_applyCounts[id] : 0;
}

RenderState* NullDisplay::getCurrentState(std::uint32_t id) const
{
    return id < RenderState::RENDER_STATE_COUNT ? m_currentStates[id].get() : nullptr;
}

RenderState& NullDisplay::recordApplication(std::uint32_t id)
{
    // at() throws std::out_of_range for an id outside the array, before the unchecked index into
    // the counts below is reached.
    RenderStateRefPtr& current = m_currentStates.at(id);
    // The display's state is made on the first application of the kind and reused afterwards, so
    // the returned reference stays valid until releaseCurrentStates().
    if (!current)
        current = createRenderStateByID(*this, id);
    ++m_applyCounts[id];
    return *current;
}

void NullDisplay::releaseCurrentStates()
{
    for (RenderStateRefPtr& state : m_currentStates)
        state = nullptr;
}

Color NullDisplay::getAmbient() const
{
    return m_ambient;
}

void NullDisplay::setAmbient(const Color& color)
{
    m_ambient = color;
}

// Nothing is stored by these calls, so a matrix loaded here cannot be read back: getMatrix()
// answers the identity whatever was pushed, loaded or multiplied.
void NullDisplay::setLight(std::uint32_t, const quarn::objects::Light*) {}
void NullDisplay::pushMatrix(std::uint32_t) {}
void NullDisplay::popMatrix(std::uint32_t) {}
void NullDisplay::loadMatrix(std::uint32_t, const quarn::math::Matrix&) {}
void NullDisplay::multMatrix(std::uint32_t, const quarn::math::Matrix&) {}

quarn::math::Matrix NullDisplay::getMatrix(std::uint32_t) const
{
    return quarn::math::Matrix::IDENTITY;
}

void NullDisplay::drawPixels(std::int32_t, std::int32_t, const void*, std::uint32_t, std::uint32_t, std::uint32_t,
                             const PixelFormat&)
{
}

void NullDisplay::setTitle(const std::string&) {}
void NullDisplay::setIcon(const PixelBuffer*) {}
void NullDisplay::setVSync(std::uint8_t) {}
void NullDisplay::clear(std::uint32_t, const Color&) {}
void NullDisplay::openImpl(const DisplayMode&) {}
void NullDisplay::queryDisplayModes(std::vector<DisplayMode>&) {}

DisplayCaps* NullDisplay::queryCapabilities()
{
    DisplayCaps* caps = new DisplayCaps;
    caps->vendor = DisplayCaps::VENDOR_OTHER;
    caps->maxTextureSize = 2048;
    caps->vertexCacheBytes = 256;
    return caps;
}

} // namespace quarn::graphics
