#pragma once

#include <cstdint>

#include "quarn/core/refptr.h"

namespace quarn::graphics {

class Display;
class RenderState;
class Shader;

// The display's record of the render state last applied per kind, so that
// applying a shader sends only the states that change something.
class RenderStateCache
{
public:
    explicit RenderStateCache(Display& display);
    ~RenderStateCache();
    RenderStateCache(const RenderStateCache&) = delete;
    RenderStateCache& operator=(const RenderStateCache&) = delete;

    // Forgets every applied state, so the next application sends all kinds.
    void invalidate();
    // Applies the state, or the display's default state of the id when it
    // is null, unless the state in effect for the id makes that needless.
    // True when something was sent.
    bool applyState(RenderState* state, std::uint32_t id);

    // One fresh state of every kind, made on first use.
    Shader& getDefaultStates();
    // Slot n holds the state of id n applied last, or null.
    Shader& getCurrentStates() const;

    Display* getDisplay() const { return m_display; }
    // How often invalidate ran; for tests.
    std::uint32_t getInvalidationCount() const { return m_invalidations; }

private:
    quarn::core::RefPtr<Shader> m_current;
    quarn::core::RefPtr<Shader> m_defaults;
    Display* m_display;
    std::uint32_t m_invalidations = 0;
};

} // namespace quarn::graphics
