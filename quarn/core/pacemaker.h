#pragma once

#include <vector>

#include "quarn/core/updateable.h"

namespace quarn::logic {

// Drives time: each update passes the registered updateables a scaled and
// shifted time and the step since the previous update. Pacemakers nest, each
// with its own time scale. The updateables are not owned.
class Pacemaker : public core::Updateable
{
public:
    Pacemaker() = default;
    Pacemaker(const Pacemaker&) = delete;
    Pacemaker& operator=(const Pacemaker&) = delete;
    ~Pacemaker() override;

    static Pacemaker& instance();

    // Appended at the end; duplicates are allowed. Added during an update,
    // an updateable is first updated by the next one.
    void addUpdateable(core::Updateable* updateable);
    // Removes the first occurrence; during an update the removal waits until
    // the update ends, and then takes every occurrence.
    void removeUpdateable(core::Updateable* updateable);
    void removeAllUpdateables();
    // Also searches nested pacemakers; entries pending removal do not count.
    bool contains(const core::Updateable* updateable) const;

    void update(double time, double step) override;
    void tick(double time);

    bool isUpdateEnabled() const { return m_updateEnabled; }
    void setUpdateEnabled(bool enabled) { m_updateEnabled = enabled; }
    double getUpdateTimeScale() const { return m_timeScale; }
    // A change updates at once with the last caller time under the new value.
    void setUpdateTimeScale(float scale);
    double getUpdateTimeOffset() const { return m_timeOffset; }
    void setUpdateTimeOffset(double offset);
    double getMaximumUpdateFrequency() const { return m_maximumFrequency; }
    void setMaximumUpdateFrequency(double frequency) { m_maximumFrequency = frequency; }
    double getFrameTime() const { return m_frameTime; }
    double getDeltaTime() const { return m_deltaTime; }

    const std::vector<core::Updateable*>& getUpdateables() const { return m_updateables; }

    // The frame brackets: profiling frame and per-frame statistics.
    static void beginFrame();
    static void endFrame(double frameStep);

private:
    bool isPendingRemoval(const core::Updateable* updateable) const;
    void applyPendingRemovals();
    double lastCallerTime() const;

    std::vector<core::Updateable*> m_updateables;
    std::vector<core::Updateable*> m_pendingRemovals;
    double m_frameTime = 0.0;
    double m_deltaTime = 0.0;
    double m_lastTime = 0.0;
    bool m_updateEnabled = true;
    bool m_updating = false;
    double m_timeScale = 1.0;
    double m_timeOffset = 0.0;
    double m_maximumFrequency = 0.0;
};

} // namespace quarn::logic
