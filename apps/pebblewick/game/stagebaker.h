#pragma once

#include <set>
#include <string>
#include <vector>

#include "apps/pebblewick/kernel/component.h"
#include "apps/pebblewick/kernel/kernelhook.h"
#include "apps/pebblewick/stage/stage.h"

namespace quarn::pebblewick::kernel {

// Runs the game unattended through every stage of the stage list: each stage
// is started, left running for a few dozen frames, and the textures it
// registered are written into a generated Lua preloader script that later
// runs use to load them before the stage starts. When every stage has had
// its turn the kernel closes. In the kernel only when baking or testing.
class StageBaker : public Component, public DefaultKernelHook
{
public:
    // The preloader is written once a stage has run for more frames than this.
    static constexpr int BAKE_FRAMES = 42;
    // Frames a stage may spend without running (loading takes at most a
    // tenth of a second a frame) before it counts as failed, and the
    // seconds it may spend all the same: a logo screen shows its pictures
    // for seconds, in which a fast machine draws thousands of frames.
    static constexpr int MAXIMUM_WAIT_FRAMES = 3600;
    static constexpr double MAXIMUM_WAIT_SECONDS = 60.0;
    static constexpr const char* PRELOADER_FOLDER = "assets/bin/preloader/";

    bool initImpl(Kernel& kernel) override;
    void shutdownImpl(Kernel& kernel) override;
    void preUpdate(double time, double step) override;

    void bakeNextStage();
    void writePreloaderScript(Stage& stage);

    // The script text for the given texture asset names, in order.
    static std::string preloaderText(const std::vector<std::string>& assetNames);
    // False for names that would leave the preloader folder or are no file
    // name: empty ones, path separators, drive marks and control characters.
    static bool isValidStageName(const std::string& name);

    Stage* getCurrentStage() const { return m_currentStage.get(); }
    int getFrameCount() const { return m_frameCount; }
    // Stages that never ran within the frame limit.
    const std::vector<std::string>& getFailedStages() const { return m_failedStages; }

private:
    StageRefPtr m_currentStage;
    std::set<const Stage*> m_bakedStages;
    int m_frameCount = 0;
    double m_startTime = 0.0;
    bool m_endScreenShown = false;
    bool m_achievementTextsRead = false;
    // Frames the current stage spent neither running nor paused.
    int m_waitFrames = 0;
    double m_waitSeconds = 0.0;
    std::vector<std::string> m_failedStages;
    // Every stage had its turn; later frames of a closing kernel do nothing.
    bool m_finished = false;
    Kernel* m_kernel = nullptr;
};

} // namespace quarn::pebblewick::kernel
