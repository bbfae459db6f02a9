/*
 * Checks the gamepad classes of the X11 input managers against a scripted device source instead of
 * real hardware. A test adds devices to the source, installs a manager that scans them, pushes raw
 * kernel events and calls frame for one poll. The results then show in two places: the joystick
 * state, which holds button states and scaled axes, and the EventLog, which counts the events
 * sent. Devices have to be added before install, because the scan is not repeated on later frames.
 * Some tests also pass the state through a JoystickMapping to get the logical pad.
 */
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "quarn/input/x11/evdevjoystick.h"
#include "quarn/input/x11/padinputmanager.h"
#include "quarn/input/x11/xpadjoystick.h"
#include "tests/quarn/input/scriptedevdevsource.h"

namespace quarn::input::test {
namespace {

using x11::EvdevJoystick;
using x11::XpadJoystick;
using Range = ScriptedEvdevSource::AxisRange;

// Keeps a copy of each event in order of arrival, so tests can count them or look at the first.
struct EventLog : InputHandler
{
    void handleInputEvent(const InputEvent& event) override { events.push_back(event); }
    int count(int kind, int second) const
    {
        int n = 0;
        // Each comparison adds 1 or 0. In the joystick events counted here, second is the number
        // of the button or axis.
        for (const InputEvent& e : events)
            n += e.kind == kind && e.second == second;
        return n;
    }
    std::vector<InputEvent> events;
};

// A button's index in an EvdevJoystick is its place among the keys the device announces, so
// BTN_THUMB is button 1 of this four-button pad.
const std::vector<int> HID_KEYS = {BTN_TRIGGER, BTN_THUMB, BTN_THUMB2, BTN_TOP};
const std::vector<int> XPAD_KEYS = {BTN_A,      BTN_B,     BTN_X,      BTN_Y,      BTN_TL,   BTN_TR,
                                    BTN_SELECT, BTN_START, BTN_MODE,   BTN_THUMBL, BTN_THUMBR};
const std::vector<Range> XPAD_AXES = {{ABS_X, -32768, 32767}, {ABS_Y, -32768, 32767},  {ABS_Z, 0, 255},
                                      {ABS_RX, -32768, 32767}, {ABS_RY, -32768, 32767}, {ABS_RZ, 0, 255},
                                      {ABS_HAT0X, -1, 1},      {ABS_HAT0Y, -1, 1}};

// A scripted /dev/input for the test, and a manager of the kind under test.
class PadFixture : public ::testing::Test
{
protected:
    // The source has to be in place before a manager is made, or the scan would not see the
    // scripted devices.
    void SetUp() override
    {
        source = std::make_shared<ScriptedEvdevSource>();
        x11::setEvdevSource(source);
    }
    void TearDown() override
    {
        // The manager goes first, while the source its pads came from is still set and the log it
        // reports to still exists.
        InputManager::destroyInputManager();
        x11::setEvdevSource(nullptr);
    }
    ScriptedEvdevSource::Device& addHidPad(std::vector<Range> axes = {{ABS_X, 0, 1020}, {ABS_Y, 0, 1020}})
    {
        return source->add("hid-generic", HID_KEYS, std::move(axes));
    }
    ScriptedEvdevSource::Device& addXpad()
    {
        auto& pad = source->add("xpad", XPAD_KEYS, XPAD_AXES);
        pad.vendor = 0x045E;
        pad.product = 0x028E;
        pad.rumble = true;
        return pad;
    }
    template <class Manager>
    Manager* install()
    {
        // InputManager takes the new manager as its instance and TearDown has it destroyed, so
        // tests must not delete the pointer they get.
        auto* manager = new Manager;
        InputManager::setInstance(manager);
        manager->addInputHandler(&log);
        // Asks for the devices at once, so the pads exist before a test pushes events to them.
        manager->devices();
        return manager;
    }
    void frame() { InputManager::instance().update(0.0, 0.1); }
    template <class Pad>
    Pad& pad(const char* id)
    {
        auto* device = dynamic_cast<Pad*>(InputManager::instance().getDevice(quarn::core::Identifier(id)));
        EXPECT_NE(device, nullptr) << id;
        return *device;
    }

    std::shared_ptr<ScriptedEvdevSource> source;
    EventLog log;
};

TEST_F(PadFixture, ManagersTakeThePadsTheyReadAndScanOnce)
{
    addHidPad();
    addXpad();
    source->add("atkbd", {KEY_A, KEY_B}, {}); // a keyboard: no pad
    auto* both = install<x11::X11PadInputManager>();
    std::vector<std::string> kinds;
    for (const InputDeviceRefPtr& device : both->devices())
        kinds.push_back(device->identifier().decode() + ":" + device->name());
    // Both kinds of pad count from 0, so two devices share the identifier joystick0 and differ in
    // class and name.
    EXPECT_EQ(kinds, (std::vector<std::string>{"keyboard:Generic keyboard", "mouse:Generic mouse",
                                               "joystick0:Evdev joystick", "joystick0:Joystick"}));
    frame();
    frame();
    EXPECT_EQ(source->scans, 1);
    // Index 2 is the keyboard, the third device added.
    EXPECT_EQ(source->devices()[2].closes, 1) << "a device that is no pad is let go";

    // The plain X11 manager reads the console pad as one more joystick.
    install<x11::X11InputManager>();
    EXPECT_NE(dynamic_cast<EvdevJoystick*>(InputManager::instance().getDevice(quarn::core::Identifier("joystick1"))),
              nullptr);

    // The pad-only manager has console pads and nothing else.
    auto* pads = install<x11::PadInputManager>();
    ASSERT_EQ(pads->devices().size(), 1u);
    EXPECT_NE(dynamic_cast<XpadJoystick*>(pads->devices()[0].get()), nullptr);
}

TEST_F(PadFixture, PadOnlyManagerWithoutPadsHasNoDevices)
{
    addHidPad();
    // The pad here is one that an X11InputManager would take as a joystick; this manager skips it.
    EXPECT_TRUE(install<x11::PadInputManager>()->devices().empty());
}

TEST_F(PadFixture, ManagersAreMadeByRegisteredName)
{
    for (const char* name : {"quarn::input::x11::X11InputManager", "quarn::input::x11::X11PadInputManager",
                             "quarn::input::x11::PadInputManager"}) {
        InputManager* made = InputManager::createInputManager(name);
        ASSERT_NE(made, nullptr) << name;
        // Creating a manager by name also makes it the current instance.
        EXPECT_EQ(&InputManager::instance(), made);
    }
}

TEST_F(PadFixture, HidButtonsSendOneEventPerChangeWithinTheDeviceCount)
{
    auto& device = addHidPad();
    install<x11::X11InputManager>();
    auto& joystick = pad<EvdevJoystick>("joystick0");
    ASSERT_EQ(joystick.joystickState().numButtons(), 4);

    source->push(device, EV_KEY, BTN_THUMB, 1);
    source->push(device, EV_KEY, BTN_BASE, 1);     // not announced by the device
    // A code this high must be dropped before it is used as an index, as the state has four
    // buttons.
    source->push(device, EV_KEY, KEY_MAX - 1, 1);  // far beyond its buttons
    frame();
    // The kernel reports a held key with value 2. It must not count as a second press.
    source->push(device, EV_KEY, BTN_THUMB, 2); // auto-repeat
    frame();
    frame();
    EXPECT_EQ(joystick.joystickState().m_buttonStates[1], BUTTON_STATE_PRESSED);
    source->push(device, EV_KEY, BTN_THUMB, 0);
    frame();
    EXPECT_EQ(joystick.joystickState().m_buttonStates[1], BUTTON_STATE_UP);
    EXPECT_EQ(log.count(InputEvent::KIND_JOYSTICK_DOWN, 1), 1);
    EXPECT_EQ(log.count(InputEvent::KIND_JOYSTICK_UP, 1), 1);
    // Neither the two foreign keys nor the auto-repeat sent anything: one down and one up are the
    // whole log.
    EXPECT_EQ(log.events.size(), 2u);
}

TEST_F(PadFixture, HidAxesAreScaledByTheDeviceRange)
{
    struct Case
    {
        Range range;
        int value;
        double expected;
    };
    // The device range maps to -1 to 1 by 2 * (value - minimum) / (maximum - minimum) - 1, so 510
    // of 0 to 1020 gives 0. Without clamping, 300 of 0 to 255 would give about 1.35. Equal limits
    // would divide by zero and must give 0 instead.
    const Case cases[] = {
        {{ABS_X, 0, 1020}, 510, 0.0},          {{ABS_X, 0, 1020}, 0, -1.0},
        {{ABS_X, 0, 1020}, 1020, 1.0},         {{ABS_X, -32768, 32767}, -32768, -1.0},
        {{ABS_X, -32768, 32767}, 32767, 1.0},  {{ABS_X, 0, 255}, 300, 1.0}, // out of range: clamped
        {{ABS_X, 5, 5}, 5, 0.0},               // no range at all
    };
    for (const Case& c : cases) {
        auto& device = addHidPad({c.range, {ABS_Y, 0, 1}});
        install<x11::X11InputManager>();
        source->push(device, EV_ABS, ABS_X, c.value);
        frame();
        // Earlier pads stay in the source, so the pad of this round is the last one, numbered one
        // below the device count.
        auto& joystick = pad<EvdevJoystick>(("joystick" + std::to_string(source->devices().size() - 1)).c_str());
        EXPECT_NEAR(joystick.joystickState().getAxisPosition(0), c.expected, 1e-12)
            << c.range.minimum << ".." << c.range.maximum << " at " << c.value;
        EXPECT_FALSE(joystick.joystickState().m_unchanged);
    }
}

TEST_F(PadFixture, AxesKeepTheirValueWhenOtherAxesMove)
{
    auto& device = addHidPad();
    install<x11::X11InputManager>();
    auto& joystick = pad<EvdevJoystick>("joystick0");
    source->push(device, EV_ABS, ABS_X, 1020);
    frame();
    source->push(device, EV_ABS, ABS_Y, 0);
    frame();
    frame();
    EXPECT_DOUBLE_EQ(joystick.joystickState().getAxisPosition(0), 1.0);
    EXPECT_DOUBLE_EQ(joystick.joystickState().getAxisPosition(1), -1.0);
    EXPECT_EQ(log.count(InputEvent::KIND_JOYSTICK_AXIS, 0), 1);
    // Full deflection is sent as 32768, one more than a signed 16-bit number can hold.
    EXPECT_EQ(log.events.front().third, 32768);
}

TEST_F(PadFixture, AVanishedHidPadIsClosedOnceAndLetsGo)
{
    auto& device = addHidPad();
    install<x11::X11InputManager>();
    auto& joystick = pad<EvdevJoystick>("joystick0");
    source->push(device, EV_KEY, BTN_TRIGGER, 1);
    source->push(device, EV_ABS, ABS_X, 1020);
    frame();
    frame();
    device.gone = true;
    // The first of these polls notices the loss and shows the held button going up. A later one
    // brings it to NONE, and the further polls show that nothing is closed or released twice.
    frame();
    frame();
    frame();
    EXPECT_EQ(device.closes, 1);
    const int reads = device.reads;
    frame();
    EXPECT_EQ(device.reads, reads) << "a closed pad is not read again";
    EXPECT_EQ(joystick.joystickState().m_buttonStates[0], BUTTON_STATE_NONE);
    EXPECT_DOUBLE_EQ(joystick.joystickState().getAxisPosition(0), 0.0);
    EXPECT_EQ(log.count(InputEvent::KIND_JOYSTICK_UP, 0), 1);
}

TEST_F(PadFixture, HidMappingsFollowVendorAndProduct)
{
    struct Case
    {
        std::uint16_t vendor, product;
        int axis2, button0;
        bool axis4FromButton;
    };
    // The last two rows pair a known vendor with another product and a known product with another
    // vendor. Both get axis 2 and button 0, so a match on one half of the pair is not enough for
    // axis 4.
    const Case cases[] = {{0x045E, 0x028E, 4, 0, false}, {0x045E, 0x02A1, 4, 0, false},
                          {0x044F, 0xB315, 3, 0, true},  {0x046D, 0x1234, 2, 1, true},
                          {0x045E, 0x0001, 2, 0, false}, {0x1234, 0x028E, 2, 0, false}};
    for (const Case& c : cases) {
        const JoystickMapping mapping = x11::hidPadMapping(c.vendor, c.product);
        EXPECT_EQ(mapping.m_axes[2], c.axis2) << std::hex << c.vendor << ":" << c.product;
        EXPECT_EQ(mapping.m_buttons[0], c.button0) << std::hex << c.vendor << ":" << c.product;
        EXPECT_EQ(mapping.m_axisFromButton[4], c.axis4FromButton) << std::hex << c.vendor << ":" << c.product;
    }
    const JoystickMapping a = x11::hidPadMapping(0x045E, 0x028E);
    EXPECT_EQ(a.m_axes[4], a.m_axes[5]) << "both triggers on one axis";
    EXPECT_EQ(a.m_buttons[14], 7);
    EXPECT_DOUBLE_EQ(a.m_deadZones[0], 0.23953612573434044);
}

// Read as a joystick of the X11 manager, a console pad keeps its own layout:
// a trigger on an axis of its own, the right stick on the rotation axes.
TEST_F(PadFixture, AConsolePadReadAsAJoystickGivesTheLogicalPad)
{
    // The pad has the ids for which hidPadMapping puts both triggers on one axis. This joystick
    // must still give them separate axes, so the ids alone do not decide the layout.
    ScriptedEvdevSource::Device& device = addXpad();
    install<x11::X11InputManager>();
    EvdevJoystick& joystick = pad<EvdevJoystick>("joystick0");
    JoystickMapping::Output out;
    // Polls first and maps afterwards, so out reflects the events pushed just before the call.
    auto read = [&] {
        frame();
        joystick.mapping().apply(joystick.joystickState(), out);
    };
    // A raw 0 in the range 0 to 255 scales to -1, and the mapping has to turn that end into 0 for
    // a trigger at rest.
    source->push(device, EV_ABS, ABS_Z, 0);
    source->push(device, EV_ABS, ABS_RZ, 0);
    read();
    EXPECT_EQ(out.axes[4], 0.0);
    EXPECT_EQ(out.axes[5], 0.0) << "a trigger at rest is not pressed";

    source->push(device, EV_ABS, ABS_RZ, 255);
    source->push(device, EV_ABS, ABS_RX, 32767);
    source->push(device, EV_KEY, BTN_THUMBL, 1);
    source->push(device, EV_KEY, BTN_START, 1);
    read();
    EXPECT_EQ(out.axes[4], 0.0);
    EXPECT_DOUBLE_EQ(out.axes[5], 1.0);
    EXPECT_NEAR(out.axes[2], 1.0, 1e-4) << "right stick x";
    EXPECT_EQ(out.axes[3], 0.0);
    // Counted along XPAD_KEYS, BTN_MODE is button 8 and BTN_THUMBL button 9. The mapping must
    // therefore move 9 to logical button 8.
    EXPECT_TRUE(out.buttons[8]) << "lthumb, not the guide button";
    EXPECT_FALSE(out.buttons[9]);
    EXPECT_TRUE(out.buttons[7]);
    EXPECT_TRUE(out.buttons[14]);
}

// The console pad: the record, its scaling and its buttons.
class XpadFixture : public PadFixture
{
protected:
    void SetUp() override
    {
        // The base sets up the source that addXpad needs, and the pad has to be there before
        // install scans.
        PadFixture::SetUp();
        device = &addXpad();
        install<x11::PadInputManager>();
        joystick = &pad<XpadJoystick>("joystick0");
    }
    JoystickState& state() { return joystick->joystickState(); }

    ScriptedEvdevSource::Device* device = nullptr;
    XpadJoystick* joystick = nullptr;
};

TEST_F(XpadFixture, SticksAndTriggersKeepSinglePrecisionScaling)
{
    frame();
    EXPECT_NEAR(state().m_axes[0], 1.5e-5, 1e-6) << "a centred stick is not exactly 0";
    // The expected value repeats the calculation in float. Doing it in double would give slightly
    // different digits, and this comparison is exact.
    EXPECT_EQ(state().m_axes[0], static_cast<double>(32768.0f * (1.0f / 32767.5f) - 1.0f));

    source->push(*device, EV_ABS, ABS_X, -32768);
    source->push(*device, EV_ABS, ABS_Y, -32768); // pushed fully up
    source->push(*device, EV_ABS, ABS_RX, 32767);
    source->push(*device, EV_ABS, ABS_Z, 255);
    frame();
    EXPECT_DOUBLE_EQ(state().m_axes[0], -1.0);
    // The record counts up as positive while the kernel counts it as negative. Negating -32768
    // would give 32768, which does not fit 16 bits, so the result stops at 32767.
    EXPECT_EQ(joystick->record().thumbLY, 32767);
    EXPECT_NEAR(state().m_axes[1], -1.0, 1e-4);
    EXPECT_NEAR(state().m_axes[2], 1.0, 1e-4);
    // Triggers run from 0 to 1, not from -1 to 1, so an untouched one reads 0.
    EXPECT_DOUBLE_EQ(state().m_axes[4], 1.0);
    EXPECT_DOUBLE_EQ(state().m_axes[5], 0.0);
    EXPECT_FALSE(state().m_unchanged);
    frame();
    EXPECT_TRUE(state().m_unchanged);
}

TEST_F(XpadFixture, HeldButtonsSendDownOnceAndUpOnceAndSoDoTaps)
{
    source->push(*device, EV_KEY, BTN_A, 1);
    frame();
    frame();
    frame();
    source->push(*device, EV_KEY, BTN_A, 0);
    frame();
    // Button A is number 10 in this pad's state and B is 11. Three polls with A held must still
    // give a single down.
    EXPECT_EQ(log.count(InputEvent::KIND_JOYSTICK_DOWN, 10), 1);
    EXPECT_EQ(log.count(InputEvent::KIND_JOYSTICK_UP, 10), 1);

    log.events.clear();
    source->push(*device, EV_KEY, BTN_B, 1);
    frame();
    source->push(*device, EV_KEY, BTN_B, 0);
    frame();
    EXPECT_EQ(log.count(InputEvent::KIND_JOYSTICK_DOWN, 11), 1);
    EXPECT_EQ(log.count(InputEvent::KIND_JOYSTICK_UP, 11), 1) << "a tap of one poll is let go";

    // Pressed and let go between two polls: down, then up.
    log.events.clear();
    source->push(*device, EV_KEY, BTN_B, 1);
    source->push(*device, EV_KEY, BTN_B, 0);
    frame();
    // Both changes arrive in one poll, but the release is held back until the next one, so the
    // press is not lost.
    EXPECT_EQ(log.count(InputEvent::KIND_JOYSTICK_DOWN, 11), 1);
    EXPECT_EQ(log.count(InputEvent::KIND_JOYSTICK_UP, 11), 0);
    frame();
    EXPECT_EQ(log.count(InputEvent::KIND_JOYSTICK_UP, 11), 1);
}

TEST_F(XpadFixture, TheHatAndTheMappingGiveTheLogicalPad)
{
    source->push(*device, EV_ABS, ABS_HAT0X, -1);
    source->push(*device, EV_ABS, ABS_HAT0Y, 1);
    source->push(*device, EV_KEY, BTN_START, 1);
    source->push(*device, EV_ABS, ABS_X, 7000); // inside the left stick's dead zone
    frame();
    JoystickMapping::Output out;
    joystick->mapping().apply(state(), out);
    EXPECT_TRUE(out.buttons[12]) << "dpadleft";
    EXPECT_TRUE(out.buttons[11]) << "dpaddown";
    EXPECT_FALSE(out.buttons[10]) << "dpadup";
    EXPECT_TRUE(out.buttons[7]) << "start";
    // Start leaves logical button 14 off here, unlike the same pad read as an EvdevJoystick.
    EXPECT_FALSE(out.buttons[14]);
    // 7000 scales to about 0.214, which the mapping cuts to exactly 0. The untouched y axis is not
    // exactly 0 in the state either and is cut in the same way.
    EXPECT_EQ(out.axes[0], 0.0);
    EXPECT_EQ(out.axes[1], 0.0);
    // State numbers and logical numbers differ: 12 is the x button in the state but the left of
    // the hat after mapping.
    EXPECT_EQ(state().m_buttonNames[12], quarn::core::Identifier("x"));
}

TEST_F(XpadFixture, RumbleUploadsOneEffectAndPlaysAndStopsIt)
{
    state().m_motorSpeeds[0] = 40000;
    state().m_motorSpeeds[1] = 1000;
    joystick->setVibration();
    state().m_motorSpeeds[0] = 20000;
    joystick->setVibration();
    // Resetting sets the speeds to zero and stops the playing effect. It adds the third write but
    // no upload.
    InputManager::instance().resetJoysticks();
    ASSERT_EQ(device->uploads.size(), 2u);
    EXPECT_EQ(device->uploads[0].type, FF_RUMBLE);
    // Motor 0 drives the strong magnitude and motor 1 the weak one. 40000 passes unchanged, as the
    // field is unsigned.
    EXPECT_EQ(device->uploads[0].u.rumble.strong_magnitude, 40000);
    EXPECT_EQ(device->uploads[0].u.rumble.weak_magnitude, 1000);
    EXPECT_EQ(device->uploads[1].id, 0) << "the effect is updated, not uploaded anew";
    ASSERT_EQ(device->writes.size(), 3u);
    EXPECT_EQ(device->writes[0].type, EV_FF);
    EXPECT_EQ(device->writes[0].value, 1);
    EXPECT_EQ(device->writes[2].value, 0) << "zero speeds stop the motors";
}

TEST_F(XpadFixture, AVanishedPadIsClosedOnceAndRests)
{
    source->push(*device, EV_KEY, BTN_A, 1);
    source->push(*device, EV_ABS, ABS_Z, 255);
    frame();
    frame();
    device->gone = true;
    // Two polls are needed: the held button first shows going up, which sends the single up event,
    // and then comes to rest.
    frame();
    frame();
    EXPECT_EQ(device->closes, 1);
    EXPECT_EQ(state().m_buttonStates[10], BUTTON_STATE_NONE);
    EXPECT_DOUBLE_EQ(state().m_axes[4], 0.0);
    EXPECT_EQ(log.count(InputEvent::KIND_JOYSTICK_UP, 10), 1);
}

} // namespace
} // namespace quarn::input::test
