/*
 * Checks text labels, hyperlinks and dragable windows, first by direct calls and then with a
 * pointer moving over a panel. A static text hides its own window and shows a text node below it,
 * so the cursor passes through to whatever lies behind. A hyperlink has to be found by the cursor,
 * so its window takes part in hit tests but draws nothing. Events pass through a queue, so the
 * tests that call the manager directly run it before they look at a recorder.
 */
#include <gtest/gtest.h>

#include "quarn/graphics/fillstate.h"
#include "quarn/graphics/shader.h"
#include "quarn/modules/gui/eventtypes.h"
#include "quarn/modules/gui/view/dragablewindow.h"
#include "quarn/modules/gui/view/hyperlinktext.h"
#include "quarn/modules/gui/view/statictext.h"
#include "tests/quarn/modules/gui/guifixture.h"

namespace quarn::gui {
namespace {

using quarn::math::Vector;
using test::GuiTest;
using test::Recorder;

using StaticTextTest = GuiTest;

TEST_F(StaticTextTest, ShowsItsTextOnAHiddenWindow)
{
    StaticTextRefPtr text = createStaticText("label", u"Hello");
    EXPECT_EQ(text->getWindowModel()->getWidth(), 0.0f);
    EXPECT_TRUE(text->isHidden()) << "the rectangle is not drawn";
    ASSERT_NE(text->getTextNode(), nullptr);
    // The text node must stay visible although its parent window is hidden, or the label would
    // show nothing.
    EXPECT_FALSE(text->getTextNode()->isHidden());
    EXPECT_EQ(text->getTextNode()->getTranslation().z, 1.0f);
    text->setText(u"Bye");
    EXPECT_EQ(text->getText(), u"Bye");
    // Only the shown text changes; the model's label keeps what the text was created with.
    EXPECT_EQ(text->getWindowModel()->getLabel(), u"Hello");
    text->build();
    EXPECT_EQ(text->getChildren().size(), 1u) << "no second text node";
    text->setEnabled(false);
    EXPECT_EQ(text->getGuiText()->getColor(), GuiManager::disabledColor());
    text->setEnabled(true);
    EXPECT_EQ(text->getGuiText()->getColor(), GuiManager::defaultTextColor());

    // Without a window model nothing has been built that could hold the text, so the call has no
    // effect and the text reads as empty.
    StaticTextRefPtr unbuilt = new StaticText;
    unbuilt->setText(u"x");
    EXPECT_EQ(unbuilt->getText(), u"");
}

TEST_F(StaticTextTest, AHyperlinkFiresOnlyWhenReleasedOverIt)
{
    quarn::core::RefPtr<HyperlinkText> link = new HyperlinkText;
    link->setWindowModel(WindowModel::create("link", u"Link", 0, 0, 0, 0));
    quarn::core::RefPtr<Recorder> recorder = new Recorder;
    link->bind(commandevents::EVT_HYPERLINK, recorder->handler("onCommand"));
    EXPECT_EQ(link->getGuiText()->getColor(), GuiManager::linkColor());
    GuiManager& manager = GuiManager::getInstance();
    // Naming the window under the cursor by hand lets a link of size 0 be pressed here.
    manager.setLastIntersectedWindow(link.get());
    manager.leftDown(Vector());
    EXPECT_EQ(link->getGuiText()->getColor(), GuiManager::defaultHighlightColor());
    // The cursor leaves before the release, which cancels the click: no event, state still 0 and
    // the link colour back.
    manager.setLastIntersectedWindow(nullptr);
    manager.leftUp();
    runQueue();
    EXPECT_TRUE(recorder->received.empty());
    EXPECT_EQ(link->getState(), 0);
    EXPECT_EQ(link->getGuiText()->getColor(), GuiManager::linkColor());
    manager.setLastIntersectedWindow(link.get());
    manager.leftDown(Vector());
    manager.leftUp();
    runQueue();
    EXPECT_EQ(recorder->received.size(), 1u);
    // The state goes to 1 together with the event, so it tells that the link has been followed.
    EXPECT_EQ(link->getState(), 1);
}

TEST_F(StaticTextTest, DragableWindowsReportStartAndStop)
{
    quarn::core::RefPtr<DragableWindow> window = new DragableWindow;
    window->setWindowModel(WindowModel::create("d", u"", 10, 10, 0, 0));
    EXPECT_TRUE(window->isDragable());
    quarn::core::RefPtr<Recorder> recorder = new Recorder;
    window->bind(commandevents::EVT_STARTDRAG, recorder->handler("onCommand"));
    window->bind(commandevents::EVT_STOPDRAG, recorder->handler("onCommand"));
    // The handlers are called directly, without the manager; pressing sends the start event and
    // releasing sends the stop event.
    window->onLeftDown();
    runQueue();
    window->onLeftUp();
    runQueue();
    EXPECT_EQ(recorder->received.size(), 2u);
    // Without a drag function, or with a parent of the wrong kind, nothing moves.
    window->drag(Vector(5, 5, 0), Vector());
    quarn::core::RefPtr<DragableWindow> grip = new DragableWindow(&DragableWindow::dragFrameGrip);
    grip->setWindowModel(WindowModel::create("g", u"", 10, 10, 0, 0));
    window->addChild(grip.get());
    grip->drag(Vector(50, -50, 0), Vector());
    // The unchanged width shows that the pull of 50 pixels did not resize the parent.
    EXPECT_EQ(window->getWindowModel()->getWidth(), 10.0f);
}

using StaticTextPointerTest = test::PointerTest;

// A link in a panel is clicked where its model lies, as a button is; a plain
// label next to it stays out of the cursor's way.
TEST_F(StaticTextPointerTest, AHyperlinkIsClickedByThePointerAndALabelIsNot)
{
    // The panel covers pixels 100 to 400 across and 100 to 200 down, and its children are placed
    // relative to that corner.
    quarn::core::RefPtr<Window> panel = test::makeWindow("panel", 300.0f, 100.0f);
    panel->setTranslationXYZ(100.0f, -100.0f, 0.0f);
    scene->addChild(panel.get());
    quarn::core::RefPtr<HyperlinkText> link = new HyperlinkText;
    // Given a real size this time, as the pointer has to hit it: pixels 110 to 210 across and 110
    // to 122 down, so (150, 115) lies inside.
    link->setWindowModel(WindowModel::create("link", u"Link", 100.0f, 12.0f, 0.0f, 0.0f));
    link->setTranslationXYZ(10.0f, -10.0f, GuiManager::childZOffset());
    panel->addChild(link.get());
    StaticTextRefPtr label = createStaticText("label", u"Label");
    label->setTranslationXYZ(10.0f, -40.0f, GuiManager::childZOffset());
    panel->addChild(label.get());
    quarn::core::RefPtr<Recorder> recorder = new Recorder;
    link->bind(commandevents::EVT_HYPERLINK, recorder->handler("onCommand"));

    move(150, 115);
    EXPECT_EQ(manager().getLastIntersectedWindow(), link.get());
    // Hovering alone highlights the link; no button is down yet.
    EXPECT_EQ(link->getGuiText()->getColor(), GuiManager::defaultHighlightColor());
    click(150, 115);
    ASSERT_EQ(recorder->received.size(), 1u);
    EXPECT_EQ(recorder->received[0].widgetPath, "/panel/link");
    // Nothing of the link's own window is drawn over the panel.
    EXPECT_EQ(link->getRectangle()->getFillShader()->getOrCreateFillState()->getColorMask(), 0u);

    // Just inside the label's corner at (110, 140). The panel is found instead of the label, and
    // leaving the link gives it back its colour.
    move(112, 141);
    EXPECT_EQ(manager().getLastIntersectedWindow(), panel.get());
    EXPECT_EQ(link->getGuiText()->getColor(), GuiManager::linkColor());
    // Hiding the panel hides the link with it, and showing it shows the link.
    panel->hide(true, true);
    // The cursor goes to the same pixel again because the window under it is looked up on a move.
    move(150, 115);
    EXPECT_NE(manager().getLastIntersectedWindow(), link.get());
    panel->hide(false, true);
    move(150, 115);
    EXPECT_EQ(manager().getLastIntersectedWindow(), link.get());
}

} // namespace
} // namespace quarn::gui
