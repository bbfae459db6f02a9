#pragma once

#include <vector>

namespace quarn::graphics {
class RenderState;
}

namespace quarn::graphics::renderstate {

// Told after every value change of the states it listens to.
class RenderStateListener
{
public:
    virtual ~RenderStateListener() = default;
    virtual void renderStateChanged(RenderState& state) = 0;
};

// Lists each changed state once, in the order of its first change.
class RenderStateModificationListener : public RenderStateListener
{
public:
    void renderStateChanged(RenderState& state) override;

    const std::vector<RenderState*>& getModifiedStates() const { return m_states; }
    bool wasModified(const RenderState* state) const;

private:
    std::vector<RenderState*> m_states;
};

} // namespace quarn::graphics::renderstate
