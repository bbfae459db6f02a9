/*
 * Checks the display base class through recording displays and listeners, which write their calls
 * as text into one shared event list; comparing that list as a whole pins down the order of the
 * steps. The tests cover the singleton and its replacement, opening and closing, listener
 * registration, stored modes and capabilities, and mode changes that unload and restore resources.
 * Many of them take the display from recording(), act on it and then read events(), clearing the
 * list first where the setup has already written to it.
 */
#include "quarn/graphics/display.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "quarn/assets/providers/defaultresourceprovider.h"
#include "quarn/assets/resourcemanager.h"
#include "quarn/core/exception.h"
#include "quarn/core/stats/stat.h"
#include "quarn/graphics/nulldisplay.h"
#include "quarn/graphics/renderstatecache.h"
#include "quarn/graphics/shaderprogramstate.h"
#include "quarn/graphics/vertexbuffer.h"
#include "quarn/math/matrix.h"
#include "quarn/reflect/unreflectedtypeexception.h"
#include "tests/quarn/graphics/displayfixture.h"
#include "tests/support/stubdeviceobjects.h"

namespace quarn::graphics::test {

namespace {

using Events = std::vector<std::string>;

std::size_t count(const std::string& text, const std::string& part)
{
    std::size_t found = 0;
    // The search goes on one character after a hit, so overlapping occurrences are counted too.
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++found;
    return found;
}

} // namespace

// ---- the singleton ----

using DisplaySingletonTest = DisplayFixture;

TEST_F(DisplaySingletonTest, InstanceFallsBackToTheNullDisplayWithOneWarning)
{
    EXPECT_FALSE(Display::displayCreated());
    EXPECT_FALSE(Display::isDisplayOpen());
    EXPECT_FALSE(Display::displayCreated()) << "asking whether one is open makes none";

    // With no display installed, this call makes a null display and logs the warning. The second
    // call finds it in place, returns the same object and logs nothing more.
    Display& first = Display::instance();
    EXPECT_NE(dynamic_cast<NullDisplay*>(&first), nullptr);
    EXPECT_TRUE(Display::displayCreated());
    Display& second = Display::instance();
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(count(logText(), "Display requested, but not initialized: using NULL display!"), 1u);
}

TEST_F(DisplaySingletonTest, TheNullDisplayIsClosedOffersNoModesAndReportsItsCapabilities)
{
    Display& display = Display::instance();
    // Open and active are separate states: a display that was not opened can still report itself
    // as active.
    EXPECT_FALSE(display.isOpen());
    EXPECT_TRUE(display.isActive());
    EXPECT_EQ(display.getApi(), Display::API_OPENGL);
    EXPECT_TRUE(display.getDisplayModes().empty());
    const DisplayCaps& caps = display.getCapabilities();
    EXPECT_TRUE(caps.queried);
    EXPECT_EQ(caps.vendor, DisplayCaps::VENDOR_OTHER);
    EXPECT_EQ(caps.maxTextureSize, 2048);
    EXPECT_EQ(caps.textureUnits, 0);
    EXPECT_EQ(caps.vertexCacheBytes, 256);
    EXPECT_EQ(caps.videoMemory, 0u);
    EXPECT_EQ(display.getAmbient(), Color(0.0f, 0.0f, 0.0f, 1.0f));
    display.setAmbient(Color::RED);
    EXPECT_EQ(display.getAmbient(), Color::RED);
    const quarn::math::Matrix matrix = display.getMatrix(Display::MATRIX_MODELVIEW);
    // Compares the raw bytes, so the matrix must equal the identity bit for bit, down to the sign
    // of its zeros.
    EXPECT_EQ(std::memcmp(&matrix, &quarn::math::Matrix::IDENTITY, sizeof(matrix)), 0);
    // There is no window, input or frame buffer behind this display, and it says so with null
    // pointers. Code that uses these calls on whatever display is installed has to allow for null.
    EXPECT_EQ(display.getWindowHandle(), nullptr);
    EXPECT_EQ(display.createInputManager(), nullptr);
    EXPECT_EQ(display.getFrameBuffer(), nullptr);
    EXPECT_EQ(display.createMatrixUniform(Display::MATRIX_TEXTURE), nullptr);
    EXPECT_EQ(display.renderStateCache().getDisplay(), &display);
}

TEST_F(DisplaySingletonTest, CreateDisplayMakesTheNamedTypeWithoutOpeningIt)
{
    // Making a display also installs it, so instance() returns this object and has no reason to
    // fall back.
    Display* made = Display::createDisplay(RECORDING_DISPLAY);
    ASSERT_NE(made, nullptr);
    EXPECT_NE(dynamic_cast<RecordingDisplay*>(made), nullptr);
    EXPECT_EQ(&Display::instance(), made);
    EXPECT_FALSE(made->isOpen());
    EXPECT_EQ(count(logText(), "using NULL display"), 0u);
    EXPECT_EQ(events(), Events{}) << "nothing opened";
}

TEST_F(DisplaySingletonTest, CreateDisplayWithTheInstalledTypeKeepsTheDisplayAndItsListeners)
{
    Display* made = Display::createDisplay(RECORDING_DISPLAY);
    RecordingListener& l = listener("a");
    made->addListener(&l);
    // Asks for the installed type again. A replacement would have recorded display.destroyed and
    // come back without the listener.
    EXPECT_EQ(Display::createDisplay(RECORDING_DISPLAY), made);
    EXPECT_EQ(made->getListeners().size(), 1u);
    EXPECT_EQ(events(), Events{});
    made->removeListener(&l);
}

TEST_F(DisplaySingletonTest, CreateDisplayWithAnotherTypeReplacesTheDisplayAfterMakingTheNewOne)
{
    RecordingDisplay& old = recording();
    old.open(mode(800, 600));
    RecordingListener& l = listener("a");
    old.addListener(&l);
    // Drops what opening and registering recorded, so that the list holds the effects of the
    // replacement alone.
    events().clear();

    // After this call old refers to a deleted object. The listener was let go during the deletion,
    // which is why it is not removed by hand at the end.
    Display* made = Display::createDisplay(OTHER_RECORDING_DISPLAY);
    EXPECT_NE(dynamic_cast<OtherRecordingDisplay*>(made), nullptr);
    EXPECT_EQ(&Display::instance(), made);
    // The old display's destructor runs the base close (not its override):
    // the listener hears the size 0 x 0, then that it was removed.
    EXPECT_EQ(events(), (Events{"display.destroyed", "a.resized 0x0", "a.removed"}));
    EXPECT_TRUE(made->getListeners().empty()) << "no listener moves to the new display";
}

TEST_F(DisplaySingletonTest, CreateDisplayOfTheNullDisplayKeepsAnInstalledNullDisplay)
{
    Display& fallback = Display::instance();
    EXPECT_EQ(Display::createDisplay("quarn::graphics::NullDisplay"), &fallback);

    // A display derived from the null display is a null display too.
    Display& derived = recording();
    EXPECT_EQ(Display::createDisplay("quarn::graphics::NullDisplay"), &derived);
    EXPECT_EQ(events(), Events{});

    // Asking for the derived type by name replaces a plain null display.
    Display::setInstance(new NullDisplay);
    Display* made = Display::createDisplay(RECORDING_DISPLAY);
    // Compares the exact type of the object; a dynamic_cast would also accept a class derived from
    // it.
    EXPECT_EQ(typeid(*made), typeid(RecordingDisplay));
}

TEST_F(DisplaySingletonTest, CreateDisplayOfAnUnknownNameThrowsAndKeepsTheDisplay)
{
    Display* made = Display::createDisplay(RECORDING_DISPLAY);
    // The name has to be resolved before the installed display is given up, so the failure leaves
    // made in place.
    EXPECT_THROW(Display::createDisplay("quarn::graphics::NoSuchDisplay"), quarn::reflect::UnreflectedTypeException);
    EXPECT_EQ(&Display::instance(), made);
}

// The mended fault: a registered type that is no display is refused before
// anything is made, never taken as a null display.
TEST_F(DisplaySingletonTest, CreateDisplayOfANonDisplayTypeThrowsAndKeepsTheDisplay)
{
    Display* made = Display::createDisplay(RECORDING_DISPLAY);
    for (const char* name : {"quarn::graphics::Color", "quarn::graphics::DisplayMode", "std::string"}) {
        SCOPED_TRACE(name);
        EXPECT_THROW(Display::createDisplay(name), quarn::core::Exception);
        EXPECT_EQ(&Display::instance(), made);
    }
    EXPECT_EQ(events(), Events{});

    // Repeats the refusal with nothing installed, where a display made by mistake could not hide
    // behind an existing one.
    Display::destroyDisplay();
    EXPECT_THROW(Display::createDisplay("quarn::graphics::Color"), quarn::core::Exception);
    EXPECT_FALSE(Display::displayCreated()) << "no display taken for the refused name";
}

TEST_F(DisplaySingletonTest, CreateDisplayOfTheAbstractDisplayThrows)
{
    // No object can be made of an abstract class, so the request fails and nothing is installed,
    // not even the null display.
    EXPECT_THROW(Display::createDisplay("quarn::graphics::Display"), quarn::core::Exception);
    EXPECT_FALSE(Display::displayCreated());
}

TEST_F(DisplaySingletonTest, DestroyDisplayClosesAndDeletes)
{
    recording().open(mode(640, 480));
    events().clear();
    Display::destroyDisplay();
    EXPECT_FALSE(Display::displayCreated());
    // Fixes just the first and the last record: closing has to come before deletion, while the
    // records between them are left open.
    ASSERT_GE(events().size(), 2u);
    EXPECT_EQ(events().front(), "display.close");
    EXPECT_EQ(events().back(), "display.destroyed");
    Display::destroyDisplay(); // nothing left: does nothing
}

TEST_F(DisplaySingletonTest, SetInstanceReplacesAndAcceptsNull)
{
    auto* first = new RecordingDisplay;
    Display::setInstance(first);
    EXPECT_EQ(&Display::instance(), first);
    // Installing the same pointer again has to be recognised, since deleting the old display at
    // this point would free the very object being installed.
    Display::setInstance(first);
    EXPECT_EQ(events(), Events{}) << "installing the installed display deletes nothing";
    // Null takes the display away without making another. No display.close is recorded here:
    // setInstance goes straight to deletion, whereas destroyDisplay calls close first, even on a
    // display that was not opened.
    Display::setInstance(nullptr);
    EXPECT_FALSE(Display::displayCreated());
    EXPECT_EQ(events(), Events{"display.destroyed"});
}

// A program kept alive only by the render-state cache dies while the display
// is destroyed, when the display is no longer the singleton: its listener
// must be let go before, not called afterwards (AddressSanitizer sees it).
TEST_F(DisplaySingletonTest, DestroyingAnOpenDisplayOutlivesProgramsOnlyItsCacheHeld)
{
    RecordingDisplay& display = recording();
    display.open(mode(64, 64));
    // Taken as a baseline, so that the test can count the one listener the program adds without
    // assuming how many were there before.
    const std::size_t listenersBefore = display.getListeners().size();
    {
        // This reference ends with the block. By then applyState has made the cache hold the
        // program, and so the listener count is still one higher afterwards.
        quarn::core::RefPtr<ShaderProgramState> programs(new ShaderProgramState(&display.renderStateCache()));
        programs->setVertexProgram(quarn::test::stubProgram());
        EXPECT_EQ(display.getListeners().size(), listenersBefore + 1);
        EXPECT_TRUE(display.renderStateCache().applyState(programs.get(), RenderState::ID_SHADER_PROGRAM));
    }
    EXPECT_EQ(display.getListeners().size(), listenersBefore + 1) << "the cache keeps the program";
    Display::setInstance(nullptr);
    EXPECT_FALSE(Display::displayCreated());
}

// The exit handler closes and deletes the singleton when the process ends.
TEST(DisplayExitHandlerTest, ClosesAndDeletesTheSingletonAtExit)
{
    // This test does not use the fixture, so it registers the recording types itself before
    // createDisplay looks one up by name.
    registerRecordingDisplays();
    // The block runs in a child process, so its exit and its changes to the singleton do not reach
    // the other tests. The pattern is matched against what the child writes to stderr; echo is
    // switched on for that, because the event list ends with the child.
    EXPECT_EXIT(
        {
            Display::destroyDisplay();
            auto& display = dynamic_cast<RecordingDisplay&>(*Display::createDisplay(RECORDING_DISPLAY));
            display.open(DisplayMode(320, 200, PixelFormat::RGBA8888));
            display.echo = true;
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "display\\.close;.*display\\.destroyed;");
}

TEST(DisplayExitHandlerTest, LetsNoExceptionOutAndStillDeletes)
{
    registerRecordingDisplays();
    // The throw happens in close while the exit handler runs. An exception leaving an exit handler
    // would terminate the process, so exit code 0 proves that it was caught, and the output proves
    // that the deletion followed all the same.
    EXPECT_EXIT(
        {
            Display::destroyDisplay();
            auto& display = dynamic_cast<RecordingDisplay&>(*Display::createDisplay(RECORDING_DISPLAY));
            display.throwOnClose = true;
            display.echo = true;
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "display.destroyed;");
}

// ---- opening, closing and the listeners ----

using DisplayOpenTest = DisplayFixture;

TEST_F(DisplayOpenTest, OpenRunsItsStepsInOrder)
{
    RecordingDisplay& display = recording();
    RecordingListener& l = listener("a");
    display.addListener(&l);
    DisplayMode wanted(800, 600, true, DisplayMode::VSYNC_AUTO);
    display.open(wanted);

    // The listener hears the new size before the viewport is set, and clearing comes last, when
    // viewport and vsync are in place. The 2 after setVSync is the VSYNC_AUTO of the requested
    // mode.
    EXPECT_EQ(events(), (Events{"display.openImpl 800x600", "a.resized 800x600", "display.setViewport 0 0 800 600",
                                "display.setVSync 2", "display.clear 2147483647 0, 0, 0, 1"}));
    EXPECT_TRUE(display.isOpen());
    EXPECT_TRUE(Display::isDisplayOpen());
    EXPECT_EQ(display.width(), 800u);
    EXPECT_EQ(display.height(), 600u);
    EXPECT_EQ(display.getCurrentMode().toString(), wanted.toString());
    EXPECT_EQ(display.getViewport(), Viewport(0, 0, 800, 600));
    EXPECT_NE(logText().find("Requested video mode: " + wanted.toString()), std::string::npos);
}

TEST_F(DisplayOpenTest, OpenWithAnInvalidModeFailsBeforeAnythingIsLoggedOrOpened)
{
    RecordingDisplay& display = recording();
    clearLog();
    // A width of 0 and an empty pixel format are each enough to have the mode refused.
    EXPECT_THROW(display.open(DisplayMode(0, 600, PixelFormat::RGBA8888)), std::exception);
    EXPECT_THROW(display.open(DisplayMode(800, 600, PixelFormat())), std::exception);
    EXPECT_EQ(events(), Events{});
    EXPECT_EQ(logText().find("Requested video mode"), std::string::npos);
    EXPECT_FALSE(display.isOpen());
}

TEST_F(DisplayOpenTest, AFailingOpenImplStoresNothing)
{
    RecordingDisplay& display = recording();
    display.throwOnOpen = true;
    EXPECT_THROW(display.open(mode(800, 600)), DisplayModeException);
    EXPECT_FALSE(display.isOpen());
    // The override records the call and then throws, so this lone entry shows that no listener,
    // viewport, vsync or clear step came after it.
    EXPECT_EQ(events(), Events{"display.openImpl 800x600"});
}

TEST_F(DisplayOpenTest, ListenersHearOpenCloseAndReopenInRegistrationOrder)
{
    RecordingDisplay& display = recording();
    RecordingListener& a = listener("a");
    RecordingListener& b = listener("b");
    display.addListener(&a);
    display.addListener(&b);
    display.addListener(&a); // once only
    // Null is ignored rather than stored; a stored null would be called at the next resize.
    display.addListener(nullptr);
    EXPECT_EQ(display.getListeners().size(), 2u);

    display.open(mode(800, 600));
    display.close();
    // The same size is announced a second time, because closing brought it down to 0 x 0 in
    // between.
    display.open(mode(800, 600));
    Events heard;
    // Searching backwards from position 0 tests for a prefix. The display's own records are left
    // out, so that the two listeners' records can be compared as one sequence.
    for (const std::string& event : events())
        if (event.rfind("a.", 0) == 0 || event.rfind("b.", 0) == 0)
            heard.push_back(event);
    EXPECT_EQ(heard, (Events{"a.resized 800x600", "b.resized 800x600", "a.resized 0x0", "b.resized 0x0",
                             "a.resized 800x600", "b.resized 800x600"}));
    display.removeListener(&a);
    display.removeListener(&b);
}

TEST_F(DisplayOpenTest, CloseRunsItsStepsAndKeepsModesListenersAndActivity)
{
    RecordingDisplay& display = recording();
    display.offeredModes = {mode(640, 480)};
    display.open(mode(800, 600));
    // Differs from the true that open sets, so a close that put the state back to its default
    // would be noticed.
    display.setActive(false);
    // Fills both stores before closing. The query counters further down then tell a kept answer,
    // still at 1, from a dropped one, which goes up to 2.
    display.getDisplayModes();
    display.getCapabilities();
    RecordingListener& a = listener("a");
    display.addListener(&a);
    // Compared as a difference, since opening may have raised the count already.
    const std::uint32_t invalidations = display.renderStateCache().getInvalidationCount();
    events().clear();
    clearLog();

    display.close();
    // The viewport is emptied before the listener hears 0 x 0, whereas opening tells the listener
    // first and sets the viewport afterwards.
    EXPECT_EQ(events(), (Events{"display.close", "display.setViewport 0 0 0 0", "a.resized 0x0"}));
    EXPECT_NE(logText().find("Closing display"), std::string::npos);
    EXPECT_FALSE(display.isOpen());
    EXPECT_EQ(display.getViewport(), Viewport());
    EXPECT_EQ(display.getCurrentMode().toString(), DisplayMode().toString());
    EXPECT_EQ(display.renderStateCache().getInvalidationCount(), invalidations + 1);
    EXPECT_EQ(display.getListeners().size(), 1u);
    EXPECT_FALSE(display.isActive());
    EXPECT_EQ(display.getDisplayModes().size(), 1u);
    EXPECT_EQ(display.modeQueries, 1) << "close keeps the mode list";
    display.getCapabilities();
    EXPECT_EQ(display.capabilityQueries, 2) << "close drops the capabilities";
    display.removeListener(&a);
}

TEST_F(DisplayOpenTest, CloseOnAClosedDisplayDoesNothingAndLogsNothing)
{
    RecordingDisplay& display = recording();
    RecordingListener& a = listener("a");
    display.addListener(&a);
    clearLog();
    display.close();
    EXPECT_EQ(events(), Events{"display.close"}) << "only the override's own record";
    EXPECT_EQ(logText().find("Closing display"), std::string::npos);
    display.removeListener(&a);
}

TEST_F(DisplayOpenTest, ResizeToTheCurrentSizeTellsNobody)
{
    RecordingDisplay& display = recording();
    display.open(mode(800, 600));
    RecordingListener& a = listener("a");
    display.addListener(&a);
    events().clear();
    display.resize(800, 600);
    EXPECT_EQ(events(), Events{});
    // A real change of size reaches the listener, but no viewport call is recorded: unlike open,
    // resize leaves the viewport alone.
    display.resize(1024, 768);
    EXPECT_EQ(events(), Events{"a.resized 1024x768"});
    EXPECT_EQ(display.width(), 1024u);
    EXPECT_EQ(display.getCurrentMode().pixelFormat, PixelFormat::RGBA8888) << "other fields unchanged";
    display.removeListener(&a);
}

TEST_F(DisplayOpenTest, SetActiveAlwaysTellsEveryListener)
{
    RecordingDisplay& display = recording();
    RecordingListener& a = listener("a");
    RecordingListener& b = listener("b");
    display.addListener(&a);
    display.addListener(&b);
    // The null display starts out active, and this one derives from it, so the first call brings
    // no change and is still reported. In resize, by contrast, an unchanged value stays silent.
    display.setActive(true);
    display.setActive(false);
    EXPECT_EQ(events(), (Events{"a.activated true", "b.activated true", "a.activated false", "b.activated false"}));
    EXPECT_FALSE(display.isActive());
    display.open(mode(320, 240));
    EXPECT_TRUE(display.isActive()) << "open sets it";
    display.removeListener(&a);
    display.removeListener(&b);
}

TEST_F(DisplayOpenTest, RemoveListenerTellsItRemovedEvenWhenNeverAdded)
{
    RecordingDisplay& display = recording();
    RecordingListener& a = listener("a");
    RecordingListener& stranger = listener("s");
    display.addListener(&a);
    // This listener was not registered and still gets its removed call, so a listener has to cope
    // with removed arriving without an earlier add. A null argument is ignored.
    display.removeListener(&stranger);
    display.removeListener(&a);
    display.removeListener(nullptr);
    EXPECT_EQ(events(), (Events{"s.removed", "a.removed"}));
    EXPECT_TRUE(display.getListeners().empty());
}

// Many listeners come and go (one per display buffer): the rest keep their
// registration order, a returning one goes last, and a listener leaving
// while the listeners are told costs no other listener its turn.
TEST_F(DisplayOpenTest, ListenersKeepTheirOrderAcrossRemovalsAndRemovalsWhileTold)
{
    RecordingDisplay& display = recording();
    std::vector<RecordingListener*> many;
    for (int i = 0; i < 40; ++i) {
        many.push_back(&listener("l" + std::to_string(i)));
        display.addListener(many.back());
    }
    // Takes out the numbers that are not multiples of four: 30 of the 40 listeners go, and l0, l4
    // and so on up to l36 remain in that order.
    for (int i = 0; i < 40; ++i)
        if (i % 4 != 0)
            display.removeListener(many[static_cast<std::size_t>(i)]); // squeezes the list on the way
    display.addListener(many[1]);
    display.addListener(many[8]); // present: stays where it is
    const std::vector<DisplayListener*> expected = {many[0],  many[4],  many[8],  many[12], many[16], many[20],
                                                    many[24], many[28], many[32], many[36], many[1]};
    EXPECT_EQ(display.getListeners(), expected);

    // Unregisters a chosen listener from inside activated, while the display is still going
    // through its list. The chosen one may be the object itself or another that has not had its
    // turn yet.
    struct Leaver : DisplayListener {
        Display* display = nullptr;
        DisplayListener* goes = nullptr;
        void activated(bool) override { display->removeListener(goes); }
    };
    Leaver self;
    Leaver other;
    RecordingListener& a = listener("a");
    RecordingListener& b = listener("b");
    RecordingListener& c = listener("c");
    self.display = other.display = &display;
    self.goes = &self;
    other.goes = &c;
    // Empties the list for the second part. The removed records this writes are dropped by the
    // clear further down.
    for (DisplayListener* each : expected)
        display.removeListener(each);
    display.addListener(&self);
    display.addListener(&a);
    display.addListener(&other);
    display.addListener(&b);
    display.addListener(&c);
    events().clear();
    // The order is self, a, other, b, c. The first removes itself, and a still gets its turn;
    // other then takes out c, which hears removed and is no longer told activated; b, standing
    // between those two, is told as usual. The removal of self leaves no record, because Leaver
    // writes none.
    display.setActive(true);
    EXPECT_EQ(events(), (Events{"a.activated true", "c.removed", "b.activated true"}));
    EXPECT_EQ(display.getListeners(), (std::vector<DisplayListener*>{&a, &other, &b}));
    display.removeListener(&a);
    display.removeListener(&b);
    display.removeListener(&other);
}

TEST_F(DisplayOpenTest, DestroyingTheDisplayTellsRemainingListenersRemoved)
{
    RecordingDisplay& display = recording();
    RecordingListener& a = listener("a");
    RecordingListener& b = listener("b");
    display.addListener(&a);
    display.addListener(&b);
    Display::destroyDisplay();
    // The removed calls come after display.destroyed, since the base destructor sends them when
    // the derived one has already run. A listener must not count on derived behaviour of the
    // display at that point.
    EXPECT_EQ(events(), (Events{"display.close", "display.destroyed", "a.removed", "b.removed"}));
}

// A buffer freed while its display is deleted as the singleton no longer
// must still leave that display's listeners, or the display's farewell
// reaches freed memory.
TEST_F(DisplayOpenTest, ABufferFreedWhileItsDisplayIsDeletedLeavesItsListeners)
{
    // Drops its buffer when it hears the size 0 x 0, which is in the middle of the display's
    // deletion, while the listeners are being told.
    struct DropOnClose : DisplayListener {
        quarn::core::RefPtr<VertexBuffer> buffer;
        void resized(std::uint32_t width, std::uint32_t height) override
        {
            if (width == 0 && height == 0)
                buffer = nullptr;
        }
    } holder;
    recording().open(mode(64, 64));
    // Registered before the buffer exists, so the buffer stands later in the list and leaves it
    // while its own turn is still ahead.
    recording().addListener(&holder);
    holder.buffer = new VertexBuffer(VertexBuffer::USAGE_STATIC);
    const std::size_t listeners = recording().getListeners().size();
    ASSERT_GE(listeners, 2u) << "the buffer registers with the display";

    // Has to happen while holder is alive, since holder is still registered and will be called
    // during the deletion.
    Display::setInstance(nullptr);
    // Null proves that the 0 x 0 call arrived, and with it that the buffer was let go during the
    // deletion and not afterwards.
    EXPECT_EQ(holder.buffer, nullptr);
}

// ---- modes and capabilities ----

using DisplayQueryTest = DisplayFixture;

TEST_F(DisplayQueryTest, ModesAreQueriedOnceAndSortedGreatestFirst)
{
    RecordingDisplay& display = recording();
    // Offered out of order. Width decides first, and height breaks the tie between the two modes
    // that are 1024 wide, so 768 comes before 600.
    display.offeredModes = {mode(800, 600), mode(1024, 768), mode(640, 480), mode(1024, 600)};
    const std::vector<DisplayMode>& modes = display.getDisplayModes();
    ASSERT_EQ(modes.size(), 4u);
    EXPECT_EQ(modes[0].width, 1024u);
    EXPECT_EQ(modes[0].height, 768u);
    EXPECT_EQ(modes[1].height, 600u);
    EXPECT_EQ(modes[2].width, 800u);
    EXPECT_EQ(modes[3].width, 640u);
    // Answered from the stored list, which keeps the query count at 1.
    display.getDisplayModes();
    EXPECT_EQ(display.modeQueries, 1);
}

TEST_F(DisplayQueryTest, ADeviceWithoutModesIsAskedAgain)
{
    RecordingDisplay& display = recording();
    // An empty list is not kept as an answer, so both calls go to the device.
    display.getDisplayModes();
    display.getDisplayModes();
    EXPECT_EQ(display.modeQueries, 2);
}

TEST_F(DisplayQueryTest, CapabilitiesAreQueriedOnceAndLoggedOncePerProcess)
{
    // The flag lasts for the whole process and may have been set by an earlier test, in which case
    // the lines expected in the log would not appear.
    Display::resetCapabilitiesLogged();
    RecordingDisplay& display = recording();
    display.videoMemory = 256;
    const DisplayCaps& caps = display.getCapabilities();
    // The same address comes back, so the second call hands out the stored object instead of
    // filling a new one.
    EXPECT_EQ(&display.getCapabilities(), &caps);
    EXPECT_EQ(display.capabilityQueries, 1);
    EXPECT_TRUE(caps.queried);
    EXPECT_NE(logText().find("Texture units: 0"), std::string::npos);
    EXPECT_NE(logText().find("Max texture size: 2048"), std::string::npos);
    EXPECT_NE(logText().find("VRAM: 256 MB"), std::string::npos);
    EXPECT_TRUE(Display::capabilitiesLogged());

    // A second display queries for itself but logs nothing.
    clearLog();
    // Replaces the installed display, so display and caps must not be used from here on. The
    // logged flag is not tied to one display and carries over, which silences the new one.
    RecordingDisplay& other = dynamic_cast<RecordingDisplay&>(*Display::createDisplay(OTHER_RECORDING_DISPLAY));
    other.getCapabilities();
    EXPECT_EQ(other.capabilityQueries, 1);
    EXPECT_EQ(logText().find("Texture units"), std::string::npos);
}

TEST_F(DisplayQueryTest, CapabilitiesWithoutVideoMemoryLogTwoLines)
{
    Display::resetCapabilitiesLogged();
    // With no video memory reported, the VRAM line is left out rather than logged as 0 MB.
    recording().getCapabilities();
    EXPECT_EQ(count(logText(), "Texture units: "), 1u);
    EXPECT_EQ(count(logText(), "Max texture size: "), 1u);
    EXPECT_EQ(count(logText(), "VRAM"), 0u);
}

// ---- mode changes ----

class DisplayModeChangeTest : public DisplayFixture
{
protected:
    void SetUp() override
    {
        DisplayFixture::SetUp();
        // Registered so that changeMode, which works through the resource manager, comes across
        // the resources added by a test.
        quarn::assets::ResourceManager::instance().registerProvider(&m_provider);
    }
    void TearDown() override
    {
        // The manager was given the address of a member, so it has to forget it before the fixture
        // ends. The resources are let go next, before the base TearDown runs.
        quarn::assets::ResourceManager::instance().unregisterProvider(&m_provider);
        m_provider.clear();
        DisplayFixture::TearDown();
    }

    // Loaded in the order of the calls, so later calls are newer.
    RecordingResource* add(const std::string& name, bool releasable = true)
    {
        // The pointer handed back is for looking at the resource; the test does not delete it, and
        // after clear in TearDown it must not be used.
        auto* resource = new RecordingResource(name, releasable);
        m_provider.registerResource(name, resource);
        return resource;
    }

    quarn::assets::providers::DefaultResourceProvider m_provider;
};

TEST_F(DisplayModeChangeTest, OnAClosedDisplayOnlyOpens)
{
    RecordingDisplay& display = recording();
    add("a");
    EXPECT_TRUE(display.changeMode(mode(800, 600)));
    EXPECT_TRUE(display.isOpen());
    // The word matches display.releaseResources as well as display.restoreResources, so neither
    // half of a mode change may show up when the display was closed to begin with.
    for (const std::string& event : events())
        EXPECT_EQ(event.find("Resources"), std::string::npos) << event;
    EXPECT_EQ(events().front(), "display.openImpl 800x600");
}

TEST_F(DisplayModeChangeTest, ReleasesNewestFirstReopensAndRestoresInLoadOrder)
{
    RecordingDisplay& display = recording();
    display.open(mode(800, 600));
    RecordingResource* a = add("A");
    RecordingResource* b = add("B");
    RecordingResource* c = add("C");
    add("fixed", false); // not releasable: left alone
    // Taken before the change, because the state reads as loaded both before and after. A higher
    // serial is what shows that a resource was really loaded again.
    const std::int32_t serials[] = {a->getSerial(), b->getSerial(), c->getSerial()};
    RecordingListener& l = listener("l");
    display.addListener(&l);
    events().clear();

    // The listener hears one resize straight to 1024 x 768 with no 0 x 0 before it, so the change
    // reopens without a close. The 3 after restoreResources counts A, B and C; the fixed resource
    // appears neither among the unloads nor among the restores.
    EXPECT_TRUE(display.changeMode(mode(1024, 768)));
    EXPECT_EQ(events(), (Events{"display.releaseResources", "C.unload", "B.unload", "A.unload",
                                "display.openImpl 1024x768", "l.resized 1024x768", "display.setViewport 0 0 1024 768",
                                "display.setVSync 0", "display.clear 2147483647 0, 0, 0, 1",
                                "display.restoreResources 3", "A.restore", "B.restore", "C.restore"}));
    RecordingResource* all[] = {a, b, c};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(all[i]->getState(), quarn::assets::Resource::STATE_LOADED);
        EXPECT_GT(all[i]->getSerial(), serials[i]);
    }
    EXPECT_EQ(display.width(), 1024u);
    display.removeListener(&l);
}

TEST_F(DisplayModeChangeTest, ARefusedReleaseLeavesTheDisplayAsItWas)
{
    RecordingDisplay& display = recording();
    display.open(mode(800, 600));
    add("A");
    display.refuseRelease = true;
    events().clear();
    // A refusal comes back as false, not as an exception. It stops the change before a resource is
    // unloaded or a mode opened, so the old size still stands.
    EXPECT_FALSE(display.changeMode(mode(1024, 768)));
    EXPECT_EQ(events(), Events{"display.releaseResources"});
    EXPECT_EQ(display.width(), 800u);
}

TEST_F(DisplayModeChangeTest, AFailingOpenLeavesTheResourcesUnloaded)
{
    RecordingDisplay& display = recording();
    display.open(mode(800, 600));
    RecordingResource* a = add("A");
    // Set after the first open, which has to succeed for the mode change to have something to
    // release.
    display.throwOnOpen = true;
    EXPECT_THROW(display.changeMode(mode(1024, 768)), DisplayModeException);
    // A was unloaded before openImpl threw and is not restored on the way out, so code that
    // catches this exception has to expect unloaded resources.
    EXPECT_EQ(a->getState(), quarn::assets::Resource::STATE_UNLOADED);
}

// ---- frame timing ----

TEST_F(DisplayQueryTest, UpdatePublishesTheFrameRateOfTheBaseDisplay)
{
    // The null display has no frame timing; the base body of a display
    // that keeps it publishes through the "Frames/second" entry.
    struct TimedDisplay : RecordingDisplay
    {
        // The qualified call goes straight to the base version, past whatever the classes in
        // between put in its place.
        void update() override { Display::update(); }
    };
    Display::setInstance(new TimedDisplay);
    Display& display = Display::instance();
    EXPECT_EQ(display.getStatistics().frameRate().getDisplayName(), "Frames/second");
    // Called twice, since a rate needs the time between two frames. Its value depends on the
    // machine, so the check asks for no more than a number that is not negative.
    display.update();
    display.update();
    EXPECT_GE(display.getStatistics().frameRate().getValue(), 0.0f);
}

} // namespace quarn::graphics::test
