/*
 * Turns the calls made on a player's strategies into text and counters that a test can compare.
 * createTestStates fills four entries of the state table, and each state writes to the actor's one
 * log under its own label, so a test reads the order of calls across states from a single list.
 * The camera side works the other way: the test sets the values and the controller reads them.
 */
#pragma once

// A player stand-in with player states whose strategies record what the
// input and camera controllers ask of them.

#include <sstream>
#include <string>
#include <vector>

#include "apps/pebblewick/actor/actor.h"
#include "apps/pebblewick/pellix/camerastrategy.h"
#include "apps/pebblewick/pellix/inputstrategy.h"
#include "apps/pebblewick/pellix/pellixstate.h"
#include "quarn/core/refptr.h"

namespace quarn::pebblewick::pellix::test {

using quarn::core::RefPtr;
using quarn::math::Vector;

// The movement and look calls are logged and then passed on to the base class, so its own handling
// still runs; the tool and jump calls are logged and go no further. The log is held by reference
// and has to outlive each call made on the strategy.
class RecordingInputStrategy : public strategies::InputStrategy
{
public:
    explicit RecordingInputStrategy(std::vector<std::string>& log, std::string label)
        : m_log(log), m_label(std::move(label))
    {
    }

    void look(float x, float y, float sensitivity, bool first, bool second, bool invert, int device) override
    {
        std::ostringstream text;
        // The three flags are written as 0 or 1 with no space between them: look(1, 2, 0.5, true,
        // false, true, 0) gives "look 1 2 0.5 101 0".
        text << "look " << x << ' ' << y << ' ' << sensitivity << ' ' << first << second << invert << ' ' << device;
        add(text.str());
        InputStrategy::look(x, y, sensitivity, first, second, invert, device);
    }
    void pressTool(bool laser, bool rope, bool rocket) override { add("press " + tool(laser, rope, rocket)); }
    void releaseTool(bool laser, bool rope, bool rocket) override { add("release " + tool(laser, rope, rocket)); }
    void sideKey(float value) override
    {
        add("sideKey " + number(value));
        InputStrategy::sideKey(value);
    }
    void forwardKey(float value) override
    {
        add("forwardKey " + number(value));
        InputStrategy::forwardKey(value);
    }
    void sideAxis(float value) override
    {
        add("sideAxis " + number(value));
        InputStrategy::sideAxis(value);
    }
    void forwardAxis(float value) override
    {
        add("forwardAxis " + number(value));
        InputStrategy::forwardAxis(value);
    }
    void jumpPressed() override { add("jumpPressed"); }
    void jumpHeld() override { add("jumpHeld"); }
    void jumpReleased() override { add("jumpReleased"); }

private:
    static std::string tool(bool laser, bool rope, bool rocket)
    {
        // Names are joined without a separator, so laser and rocket together give "laserrocket",
        // and no tool gives an empty string.
        return std::string(laser ? "laser" : "") + (rope ? "rope" : "") + (rocket ? "rocket" : "");
    }
    static std::string number(float value)
    {
        // A stream drops trailing zeros, so 1.0f is logged as "1" where std::to_string would give
        // "1.000000".
        std::ostringstream text;
        text << value;
        return text.str();
    }
    void add(const std::string& call) { m_log.push_back(m_label + ": " + call); }

    std::vector<std::string>& m_log;
    std::string m_label;
};

// A camera strategy whose boom the test sets; counts its updates.
class FixedCameraStrategy : public strategies::CameraStrategy
{
public:
    explicit FixedCameraStrategy(PellixState* owner) : CameraStrategy(owner) {}
    // Computes nothing, so the values given to set stay as they are however often the controller
    // updates.
    void update(double, double) override { ++updates; }
    void set(const Vector& pivot, const Vector& eye, float zoom, const Vector& lookAt, int mode = MODE_LOOK_AT)
    {
        m_pivot = pivot;
        m_eye = eye;
        m_zoom = zoom;
        m_lookAt = lookAt;
        m_mode = mode;
    }
    void setDirection(const Vector& direction) { m_direction = direction; }
    int updates = 0;
};

class TestState : public PellixState
{
public:
    TestState(Actor* owner, std::vector<std::string>& log, const std::string& label) : PellixState(owner, "TestState")
    {
        setInputStrategy(new RecordingInputStrategy(log, label));
        // Kept here under its own type as well, so a test can call set and read updates without a
        // cast.
        camera = new FixedCameraStrategy(this);
        setCameraStrategy(camera.get());
    }
    void enter() override {}
    void leave() override {}
    RefPtr<FixedCameraStrategy> camera;
};

// An actor with test states at the walk, tool (aim), dead and restart
// entries of the player's state table, in the walk stand-in.
class TestPellix : public Actor
{
public:
    static constexpr int WALK = 4;
    static constexpr int TOOL = 1;
    static constexpr int DEAD = 5;
    static constexpr int RESTART = 13;

    quarn::core::Identifier identifier() const override { return quarn::core::Identifier("testpellix"); }
    Entity* clone() const override { return new TestPellix(); }

    void createTestStates()
    {
        // Only the first entry spells out std::pair; the braced ones after it take their type from
        // it.
        for (auto [index, label] : {std::pair{WALK, "walk"}, {TOOL, "tool"}, {DEAD, "dead"}, {RESTART, "restart"}})
            createState(index, new TestState(this, log, label));
        switchStateByFlag(WALK);
    }
    // The cast is unchecked, so the index must be one that createTestStates has filled.
    TestState* testState(int index) const { return static_cast<TestState*>(getState(index)); }

    std::vector<std::string> log;
};

} // namespace quarn::pebblewick::pellix::test
