#pragma once

#include <cstdint>
#include <iosfwd>

#include "quarn/core/refcounted.h"
#include "quarn/graphics/graphicsexception.h"

namespace quarn::graphics {

class Display;
class RenderStateCache;
namespace renderstate {
class RenderStateListener;
}

// The thirteen kinds of render state. A shader keeps the state of id n in
// its slot n, and the cache remembers the last applied state per id.
class RenderStateIDContainer
{
public:
    enum RenderStateID : std::int32_t {
        ID_ALPHA_BLEND = 0,
        ID_ALPHA_TEST = 1,
        ID_CULL = 2,
        ID_DEPTH_BUFFER = 3,
        ID_FILL = 4,
        ID_FOG = 5,
        ID_LIGHT = 6,
        ID_LOGICAL_BLEND = 7,
        ID_MATERIAL = 8,
        ID_SHADE = 9,
        ID_SHADER_PROGRAM = 10,
        ID_STENCIL_BUFFER = 11,
        ID_TEXTURE = 12
    };
    static constexpr std::uint32_t RENDER_STATE_COUNT = 13;

    // The class name of the kind ("AlphaBlendState" ...); null for an id
    // outside 0..12.
    static const char* getRenderStateName(std::int64_t id);
};

// The empty base of the kinds that carry a comparison function.
class ComparisonContainer
{
};

// One group of device settings, shared between shaders. Every value change
// runs the change protocol: nothing happens when the value is already
// stored; otherwise the value is stored, the cache forgets this state if it
// is the one in effect for its kind, and the listener is told.
class RenderState : public quarn::core::RefCounted, public RenderStateIDContainer
{
public:
    ~RenderState() override;

    std::int32_t getID() const { return m_id; }
    RenderStateCache* getCache() const { return m_cache; }
    renderstate::RenderStateListener* getListener() const { return m_listener; }
    // Not owned; the material build installs and removes it.
    void setListener(renderstate::RenderStateListener* listener) { m_listener = listener; }

    // Sends the state to the device.
    virtual void apply() = 0;
    // Whether applying this state after `current` (the state of the same id
    // applied last) would change anything.
    virtual bool differs(const RenderState& current) const;
    // Same object, or same kind with equal values.
    bool equals(const RenderState& other) const;
    // Takes over the values of another state of the same kind.
    virtual void merge(const RenderState& other) = 0;
    // A new state of the same class, unowned, with equal id, cache, listener
    // and values.
    virtual RenderState* clone() const = 0;
    // "<Name>: <address>"; some kinds add lines.
    virtual void print(std::ostream& out) const;

protected:
    RenderState(std::int32_t id, RenderStateCache* cache);
    RenderState(const RenderState& other);
    // Takes over the cache and listener of another state of the same kind,
    // invalidating and notifying as a change does; the kinds then copy their
    // values. The id stays.
    RenderState& operator=(const RenderState& other);

    // The kind's value comparison, for another state of the same id.
    virtual bool equalsImpl(const RenderState& other) const = 0;

    // Steps 3 and 4 of the change protocol: forget this state in the cache
    // when it is the one in effect, then tell the listener.
    void changed();
    // The whole protocol for one field.
    template <class T, class V> void change(T& field, const V& value)
    {
        if (field == static_cast<T>(value))
            return;
        field = static_cast<T>(value);
        changed();
    }
    // The start of a merge of the fixed-function kinds: take over the other
    // state's cache and listener, then invalidate and notify.
    void takeOverFrom(const RenderState& other);

    // The other state as the kind T; merging states of different kinds is a
    // broken contract.
    template <class T> static const T& sameKind(const RenderState& other)
    {
        const T* state = dynamic_cast<const T*>(&other);
        if (!state)
            throwWrongKind(other);
        return *state;
    }

private:
    [[noreturn]] static void throwWrongKind(const RenderState& other);

    std::int32_t m_id;
    RenderStateCache* m_cache;
    renderstate::RenderStateListener* m_listener = nullptr;
};

using RenderStateRefPtr = quarn::core::RefPtr<RenderState>;

// A new state of that id from the display's create operation; null for an
// id outside 0..12.
RenderState* createRenderStateByID(Display& display, std::uint32_t id);

} // namespace quarn::graphics
