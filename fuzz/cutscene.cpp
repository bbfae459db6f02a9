// Reads each input as a cutscene: a sequence of the director's scripting
// calls with arguments taken from the bytes (enumerations out of range,
// times that are no numbers or negative, names that match nothing, scripts
// that play themselves), run at a fixed step on a level of its own, then
// skipped. Nothing may crash, every update must end, and after the skip the
// queue must be empty, nothing held and no cutscene step left scheduled.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "apps/pebblewick/scenario/scenario.h"
#include "apps/pebblewick/scenario/scenariolevel.h"
#include "apps/pebblewick/scenario/scenariotask.h"
#include "apps/pebblewick/scenario/scenarioworld.h"
#include "apps/pebblewick/scenario/scheduler.h"
#include "quarn/core/debug/stacktrace.h"
#include "quarn/core/logger.h"
#include "quarn/graphics/color.h"
#include "quarn/math/vector.h"
#include "quarn/objects/camera.h"

namespace {

using quarn::pebblewick::Bubble;
using quarn::pebblewick::Scenario;
using quarn::pebblewick::ScenarioActor;

// The comma expression exists for its side effect: stack traces go off while the program's globals
// are initialised, before the first input arrives.
const bool g_stackTracesOff = (quarn::core::debug::StackTrace::enabled = false, true);

// At most 200 frames of 0.05 make ten units on the level's clock, and the updates after the skip
// add another 0.5.
constexpr double STEP = 0.05;
constexpr int FRAMES = 200;
// Scripts that play cutscenes play at most this deep.
constexpr int SCRIPT_DEPTH = 3;

// Aborts in every build, unlike assert, which NDEBUG would remove.
void check(bool condition)
{
    if (!condition)
        std::abort();
}

// The bytes of one input, read front to back; zeros once they run out.
class Reader
{
public:
    Reader(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}

    bool more() const { return m_at < m_size; }
    // Running out is no error: a call whose arguments are cut short still gets a full set, made of
    // zeros.
    std::uint8_t byte() { return m_at < m_size ? m_data[m_at++] : 0; }
    bool flag() { return byte() & 1; }
    // The detour through a signed byte gives -128 to 127, so 0xFF becomes -1 and enumerations can
    // fall below their first value as well as beyond their last.
    int integer() { return static_cast<int>(static_cast<std::int8_t>(byte())); }
    // The first byte picks the kind, and all kinds but NaN and infinity take a second one. Bytes 3
    // and 40 give 40 / 16 = 2.5, and ordinary values end at 255 / 16 = 15.9375. Once the input has
    // run out the kind is 0, so every further number is NaN.
    float number()
    {
        switch (byte() % 8) {
        case 0:
            return std::numeric_limits<float>::quiet_NaN();
        case 1:
            return -static_cast<float>(byte());
        case 2:
            return std::numeric_limits<float>::infinity();
        default:
            return static_cast<float>(byte()) / 16.0f;
        }
    }
    std::string name()
    {
        // The modulus follows the table's size, so names can be added freely, but that changes
        // which name an existing input selects. An exhausted input selects the empty name.
        static const char* const names[] = {"", "pellix", "radio", "ghorm", "lamp", "nowhere", "credits",
                                            "MainMenu", "retro", "PellixEyesCamera", "tape_01", "music.tape_02",
                                            "self", "\xff\x01"};
        return names[byte() % (sizeof(names) / sizeof(names[0]))];
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
};

class FuzzLevel;
// Declared ahead because runCutsceneScript and call need each other: a script is made of calls,
// and a call may start a script.
void call(Scenario& director, Reader& in, FuzzLevel& level);

// A level with a clock, a scheduler, a camera and scripts that are the rest
// of the input; every other part of the world is missing.
class FuzzLevel : public quarn::pebblewick::ScenarioLevel, public quarn::pebblewick::ScenarioWorld
{
public:
    // The scheduler's clock function captures this and reads the clock afresh each time, so the
    // level must stay at its address while the scheduler can use it. Both clock and director are
    // declared before the scheduler and so are initialised first.
    explicit FuzzLevel(Reader& in)
        : m_in(in), m_scheduler(new quarn::pebblewick::Scheduler([this] { return clock; })),
          m_camera(new quarn::objects::Camera())
    {
    }

    double getDirectorClock() override { return clock; }
    quarn::pebblewick::Scheduler* getDirectorScheduler() override { return m_scheduler.get(); }
    quarn::objects::Camera* getLevelCamera() override { return m_camera.get(); }
    quarn::pebblewick::Scenario* getDirector() override { return director; }
    quarn::objects::Camera* findCutsceneCamera(const std::string& name) override
    {
        // The one known camera is the level's own, so a cutscene can be sent to the camera that is
        // already in use. Other names take the path for a missing camera.
        return name == "PellixEyesCamera" ? m_camera.get() : nullptr;
    }
    // Plays up to seven calls from the shared reader, so whatever a script consumes is gone for
    // the main loop.
    bool runCutsceneScript(const std::string& name) override
    {
        // The depth test keeps scripts that start scripts from recursing for as long as the input
        // lasts: three may be nested, and the fourth is refused as if it did not exist.
        if (name == "cutscenes.nowhere" || m_depth >= SCRIPT_DEPTH)
            return false;
        ++m_depth;
        for (int calls = m_in.byte() % 8; calls > 0 && m_in.more(); --calls)
            call(*director, m_in, *this);
        --m_depth;
        return true;
    }
    void ghormStones() override
    {
        // Nothing in this target catches the exception, so the director has to contain it; one
        // that escapes ends the run as a finding.
        if (m_in.flag())
            throw std::runtime_error("triggers.lua missing");
    }

    double clock = 0.0;
    // Not owned. It is set after construction, since the director's constructor needs the level
    // first, and it must be set before a script runs.
    Scenario* director = nullptr;

private:
    Reader& m_in;
    quarn::pebblewick::SchedulerRefPtr m_scheduler;
    quarn::objects::CameraRefPtr m_camera;
    int m_depth = 0;
};

// The cast is unchecked on purpose, so the director also meets values that name no enumerator.
template <typename E>
E enumeration(Reader& in)
{
    return static_cast<E>(in.integer());
}

// Decodes and performs one director call. The colour is read before the selector and for every
// call, used or not, so a call takes at least five bytes: four for the colour's numbers and one
// for the selector.
void call(Scenario& s, Reader& in, FuzzLevel& level)
{
    const quarn::graphics::Color color(in.number(), in.number(), in.number(), in.number());
    // Selectors 0 to 58 have a case and 59 falls to the default, so bytes 59, 119, 179 and 239
    // skip the cutscene. A new case needs a larger modulus to be reachable, which also changes the
    // meaning of existing inputs.
    switch (in.byte() % 60) {
    case 0: s.addColor(in.name(), color); break;
    case 1: s.changeColor(in.name(), color); break;
    case 2: s.clearScheduler(in.flag()); break;
    case 3: s.setBarColor(color); break;
    case 4: s.activateStage(in.name(), in.flag()); break;
    case 5: s.actorAimAt(in.name(), in.name()); break;
    case 6: s.actorLookAt(in.name(), in.name()); break;
    case 7: s.beginLoop(); break;
    case 8: s.callScript(in.name(), nullptr, in.flag()); break;
    case 9: s.cameraTarget(in.name()); break;
    case 10: s.changeRetroLevel(in.name()); break;
    case 11: s.communicate(in.name(), in.name(), enumeration<Bubble::Location>(in), in.number(), in.flag(), in.number()); break;
    case 12: s.disablePellixCharacterController(); break;
    case 13: s.enableTrigger(in.name(), in.flag()); break;
    case 14: s.fadeScreen(enumeration<Scenario::Fade>(in), in.number()); break;
    case 15: s.follow(in.name(), in.number()); break;
    case 16: s.forceCutsceneState(in.flag()); break;
    case 17: s.freeze(); break;
    case 18: s.createHelpingArrow(in.name(), in.name(), in.name()); break;
    case 19: s.loadLevel(in.name(), in.name()); break;
    case 20: s.lookBack(in.number()); break;
    case 21: s.moveEntity(in.name(), in.name(), in.name(), in.number()); break;
    case 22: s.moveEntityRelative(in.name(), quarn::math::Vector(in.number(), in.number(), in.number(), 1.0f), in.number(), in.flag()); break;
    case 23: s.pauseLevel(in.flag()); break;
    case 24: s.playAnimation(in.name(), in.name(), in.flag()); break;
    case 25: s.playCutscene(in.name()); break;
    case 26: s.playMusic(in.name(), in.flag(), in.flag()); break;
    case 27: s.playSound(in.name(), in.name()); break;
    case 28: s.playTapeMusic(in.name(), in.flag(), in.flag()); break;
    case 29: s.pollTasks(); break;
    case 30: s.registerActor(nullptr); break;
    case 31: s.restartGame(); break;
    case 32: s.rotateActor(in.name(), in.number(), in.flag()); break;
    case 33: s.rotateEntity(in.name(), in.name(), in.name(), in.number()); break;
    case 34: s.save(); break;
    case 35: s.setActorEmotion(in.name(), enumeration<ScenarioActor::Emotion>(in)); break;
    case 36: s.setSkyLayerAlpha(in.integer(), in.number()); break;
    case 37: s.setTimeFactor(in.number()); break;
    case 38: s.setPellixCameraDistance(in.number()); break;
    case 39: s.setPellixCameraRotation(in.number()); break;
    case 40: s.showEntity(in.name(), in.flag()); break;
    case 41: s.showMainMenu(); break;
    case 42: s.showFullscreenImage(in.name()); break;
    case 43: s.showQuadOverlay(in.name()); break;
    case 44: s.showTapeBubble(in.name()); break;
    case 45: s.slipBackFromCamera(in.number()); break;
    case 46: s.slipIntoCutsceneCamera(in.name(), in.number(), enumeration<Scenario::Interpolation>(in)); break;
    case 47: s.slipIntoCutsceneCameraFov(in.name(), in.number(), enumeration<Scenario::Interpolation>(in)); break;
    case 48: s.startBright(); break;
    case 49: s.startDark(); break;
    case 50: s.stopSound(in.name()); break;
    case 51: s.pellixGlasses(in.flag(), in.flag()); break;
    case 52: s.trigger(); break;
    case 53: s.unlockAchievement(in.integer()); break;
    case 54: s.warp(in.name(), in.name(), in.flag()); break;
    case 55: s.zoom(in.number(), in.number()); break;
    case 56: s.ghormStones(); break;
    // Either an arbitrary time, possibly NaN or negative, or a step forward from the present one:
    // a byte of 4 adds 0.5, and 255 adds 31.875.
    case 57: s.setTime(in.flag() ? static_cast<double>(in.number()) : s.getTime() + in.byte() / 8.0); break;
    case 58:
        // A line released as the player's key would.
        if (quarn::pebblewick::ScenarioTask* blocker = s.getBlocker()) {
            blocker->setDone(true);
            s.releaseBlocker();
        }
        break;
    default: s.skipCutscene(); break;
    }
    (void)level;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const int quiet = quarn::core::Logger::instance().setVerbosity(quarn::core::Logger::LOG_QUIET);
    (void)quiet;
    Reader in(data, size);
    FuzzLevel level(in);
    // The level and the director refer to each other, so the level is built first and gets its
    // pointer back on the next line.
    quarn::pebblewick::ScenarioRefPtr director(new Scenario(&level));
    level.director = director.get();
    int frame = 0;
    // Each frame makes one call and then one update, so tasks start and run between the calls.
    // Bytes left after the last frame are ignored.
    while (in.more() && frame < FRAMES) {
        call(*director, in, level);
        level.clock += STEP;
        level.getDirectorScheduler()->update(level.clock, STEP);
        ++frame;
    }
    director->skipCutscene();
    // The skip is given ten more updates to settle before the state is judged.
    for (int i = 0; i < 10; ++i) {
        level.clock += STEP;
        level.getDirectorScheduler()->update(level.clock, STEP);
    }
    check(director->getQueue().empty());
    check(director->getBlocker() == nullptr);
    // Tasks of other types may remain, and so may scenario tasks that are not cancelable; only a
    // cancelable scenario task left behind is a failure.
    for (const quarn::pebblewick::BaseTaskRefPtr& task : level.getDirectorScheduler()->getTasks())
        check(dynamic_cast<quarn::pebblewick::ScenarioTask*>(task.get()) == nullptr ||
              !dynamic_cast<quarn::pebblewick::ScenarioTask*>(task.get())->isCancelable());
    // Cleared before the reference is dropped, so the level never holds a pointer to a director
    // that is gone.
    level.director = nullptr;
    director = nullptr;
    return 0;
}
