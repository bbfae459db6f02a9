#pragma once

#include <cstddef>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "apps/pebblewick/scenario/scenarioactor.h"
#include "apps/pebblewick/scenario/scenariotask.h"
#include "quarn/math/vector.h"
#include "quarn/modules/lua/luafunctionwrapper.h"
#include "quarn/objects/camera.h"
#include "quarn/reflect/value.h"

namespace quarn::pebblewick {

// Whether a task still runs when a skip clears the scheduler: never, always,
// or as its last script argument (a bool) says.
enum class RunOnClear { NO, YES, ARG };

// A cutscene step that keeps the arguments of the script call that made it
// and does its work when the scheduler runs it. Each step of the table below
// is one of these with a tag of its own; its `execute` is its own.
template <class Tag, RunOnClear R, class... Args>
class ScriptTask : public ScenarioTask
{
public:
    static constexpr RunOnClear RUN_ON_CLEAR = R;

    ScriptTask(Scenario* scenario, double time, Args... args)
        : ScenarioTask(scenario, time), m_args(std::move(args)...)
    {
        if constexpr (R == RunOnClear::YES) {
            m_runOnClear = true;
        } else if constexpr (R == RunOnClear::ARG) {
            static_assert(sizeof...(Args) > 0, "the flag is the last argument");
            m_runOnClear = static_cast<bool>(std::get<sizeof...(Args) - 1>(m_args));
        }
    }

    void execute() override;

    template <std::size_t I>
    const auto& arg() const
    {
        return std::get<I>(m_args);
    }

private:
    std::tuple<Args...> m_args;
};

// The steps cutscene scripts queue: class, run on clear, the script call's
// arguments in order. Their work is in scenariotasks.cpp.
#define QUARN_SCENARIO_TASK(NAME, ROC, ...)                                                                    \
    struct NAME##Tag;                                                                                          \
    using NAME = ScriptTask<NAME##Tag, RunOnClear::ROC __VA_OPT__(, ) __VA_ARGS__>;                            \
    template <>                                                                                                \
    void NAME::execute();

QUARN_SCENARIO_TASK(ActivateStageTask, YES, std::string, bool)
QUARN_SCENARIO_TASK(ActorAimAtTask, NO, std::string, std::string)
QUARN_SCENARIO_TASK(ActorLookAtTask, NO, std::string, std::string)
QUARN_SCENARIO_TASK(BeginLoopTask, NO)
QUARN_SCENARIO_TASK(CameraTargetTask, NO, std::string)
QUARN_SCENARIO_TASK(ChangeRetroLevelTask, YES, std::string)
QUARN_SCENARIO_TASK(EnableTriggerTask, YES, std::string, bool)
QUARN_SCENARIO_TASK(FollowTask, NO, std::string, float)
QUARN_SCENARIO_TASK(ForceCutsceneStateTask, YES, bool)
QUARN_SCENARIO_TASK(GhormStonesTask, YES)
QUARN_SCENARIO_TASK(HelpingArrowTask, YES, std::string, std::string, std::string)
QUARN_SCENARIO_TASK(LookBackTask, NO, float)
QUARN_SCENARIO_TASK(MoveEntityRelativeTask, ARG, std::string, quarn::math::Vector, float, bool)
QUARN_SCENARIO_TASK(MoveEntityTask, NO, std::string, std::string, std::string, float)
QUARN_SCENARIO_TASK(PauseLevelTask, YES, bool)
QUARN_SCENARIO_TASK(PellixGlassesTask, YES, bool, bool)
QUARN_SCENARIO_TASK(PlayAnimationTask, NO, std::string, std::string, bool)
QUARN_SCENARIO_TASK(PlayMusicTask, ARG, std::string, bool, bool)
QUARN_SCENARIO_TASK(PlaySoundTask, NO, std::string, std::string)
QUARN_SCENARIO_TASK(PlayTapeMusicTask, ARG, std::string, bool, bool)
QUARN_SCENARIO_TASK(RestartGameTask, YES)
QUARN_SCENARIO_TASK(RotateActorTask, ARG, std::string, float, bool)
QUARN_SCENARIO_TASK(RotateEntityTask, NO, std::string, std::string, std::string, float)
QUARN_SCENARIO_TASK(SaveTask, YES)
QUARN_SCENARIO_TASK(SetActorEmotionTask, NO, std::string, ScenarioActor::Emotion)
QUARN_SCENARIO_TASK(SetPellixCameraDistanceTask, YES, float)
QUARN_SCENARIO_TASK(SetPellixCameraRotationTask, YES, float)
QUARN_SCENARIO_TASK(SetTimeFactorTask, NO, double)
QUARN_SCENARIO_TASK(ShowEntityTask, YES, std::string, bool)
QUARN_SCENARIO_TASK(ShowFullscreenImageTask, NO, std::string)
QUARN_SCENARIO_TASK(ShowMainMenuTask, NO)
QUARN_SCENARIO_TASK(ShowQuadOverlayTask, NO, std::string)
QUARN_SCENARIO_TASK(ShowTapeBubbleTask, NO, std::string)
QUARN_SCENARIO_TASK(StopSoundTask, NO, std::string)
QUARN_SCENARIO_TASK(WarpTask, ARG, std::string, std::string, bool)
QUARN_SCENARIO_TASK(ZoomTask, NO, float, float)

namespace scenario {
struct SkyLayerAlphaTaskTag;
using SkyLayerAlphaTask = ScriptTask<SkyLayerAlphaTaskTag, RunOnClear::NO, int, float>;
} // namespace scenario
template <>
void scenario::SkyLayerAlphaTask::execute();

#undef QUARN_SCENARIO_TASK

// Calls "onExecute" of a Lua function resource with the arguments a script
// action held when the script asked.
class CallScriptTask : public ScenarioTask
{
public:
    CallScriptTask(Scenario* scenario, double time, const quarn::lua::LuaFunctionWrapper& function,
                   const std::vector<quarn::reflect::Value>& arguments, bool runOnClear);

    void execute() override;
    virtual CallScriptTask* clone() const;

    const std::vector<quarn::reflect::Value>& getArguments() const { return m_arguments; }

private:
    quarn::lua::LuaFunctionWrapper m_function;
    std::vector<quarn::reflect::Value> m_arguments;
};

// Moves the level camera onto a cutscene camera, or back onto the player's,
// over a duration or at once.
class SlipIntoCameraTask : public ScenarioTask
{
public:
    // The source is copied: the slip goes where the camera was when the
    // script asked.
    SlipIntoCameraTask(Scenario* scenario, double time, quarn::objects::Camera& source, float duration, bool back,
                       bool withFov, int interpolation);

    void execute() override;

    quarn::objects::Camera* getSource() const { return m_source.get(); }
    bool isBack() const { return m_back; }
    bool isWithFov() const { return m_withFov; }

private:
    quarn::objects::CameraRefPtr m_source;
    float m_duration;
    bool m_back;
    bool m_withFov;
    int m_interpolation;
};

namespace scenario {

// Unlocks an achievement on the profile of the moment the script asked,
// unless that player is dead by the time it runs.
class UnlockAchievementTask : public ScenarioTask
{
public:
    UnlockAchievementTask(Scenario* scenario, double time, int index, quarn::core::RefCountedRefPtr profile,
                          quarn::core::RefCountedRefPtr player);

    void execute() override;

private:
    int m_index;
    quarn::core::RefCountedRefPtr m_profile;
    quarn::core::RefCountedRefPtr m_player;
};

} // namespace scenario

} // namespace quarn::pebblewick
