/*
 * Drives a button through the GUI manager and checks its click events, visual states, faces and
 * label. drive() turns a string of letters into hover and mouse calls, and the Recorder bound in
 * SetUp() collects the command events. Those events wait in a queue, so nothing is recorded until
 * runQueue() has run, which clicks() does before counting.
 */
#include <gtest/gtest.h>

#include <string>

#include "quarn/graphics/texturestate.h"
#include "quarn/modules/gui/eventtypes.h"
#include "quarn/modules/gui/view/button.h"
#include "quarn/modules/gui/view/statictext.h"
#include "tests/quarn/modules/gui/guifixture.h"
#include "tests/support/stubdeviceobjects.h"

namespace quarn::gui {
namespace {

using quarn::math::Vector;
using test::GuiTest;
using test::Recorder;

class ButtonTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        button = new Button;
        button->setWindowModel(WindowModel::create("ok", u"OK", 100, 20, 0, 0));
        button->bind(commandevents::EVT_BUTTON, recorder->handler("onCommand"));
    }
    // Drives the manager through a string of steps: h hover, o off, d down, u up.
    void drive(const std::string& steps)
    {
        // The steps go through the manager and not to the button itself, so its tracking of the
        // hovered and the pressed window is tested too. Other letters are ignored.
        GuiManager& manager = GuiManager::getInstance();
        for (char step : steps) {
            switch (step) {
            case 'h': manager.setLastIntersectedWindow(button.get()); break;
            case 'o': manager.setLastIntersectedWindow(nullptr); break;
            case 'd': manager.leftDown(Vector()); break;
            case 'u': manager.leftUp(); break;
            }
        }
    }
    std::size_t clicks()
    {
        // The count is of everything received since the last clear; a test that counts more than
        // once has to clear the recorder itself.
        runQueue();
        return recorder->received.size();
    }
    quarn::graphics::Texture* face() const
    {
        return button->getRectangle()->getFillShader()->getOrCreateTextureState()->textureUnit(0).getTexture().get();
    }

    ButtonRefPtr button;
    quarn::core::RefPtr<Recorder> recorder = new Recorder;
};

TEST_F(ButtonTest, ClicksFireOnlyWhenReleasedOverTheButton)
{
    struct Case
    {
        const char* steps;
        std::size_t clicks;
        std::int32_t state;
    };
    // Only the cursor's place at the release decides: leaving and coming back still clicks, while
    // a release outside, or one without a press, does not. The last case ends with the mouse
    // button still held.
    const Case cases[] = {
        {"hdu", 1, Button::STATE_OVER},
        {"hdohu", 1, Button::STATE_OVER},
        {"hdou", 0, Button::STATE_NORMAL},
        {"hu", 0, Button::STATE_OVER},
        {"hduo", 1, Button::STATE_NORMAL},
        {"hdo", 0, Button::STATE_PRESSED_OFF},
    };
    for (const Case& c : cases) {
        drive(c.steps);
        EXPECT_EQ(clicks(), c.clicks) << c.steps;
        EXPECT_EQ(button->getVisualState(), c.state) << c.steps;
        // Ends a press the case may have left open, as "hdo" does, with the cursor off the button
        // so that no click results. Without it the press would leak into the next case.
        drive("ou");
        button->setVisualState(Button::STATE_NORMAL);
        recorder->received.clear();
    }
}

TEST_F(ButtonTest, TheEventNamesTheButton)
{
    drive("hdu");
    runQueue();
    ASSERT_EQ(recorder->received.size(), 1u);
    EXPECT_EQ(recorder->received[0].widgetPath, "/ok");
    EXPECT_EQ(recorder->received[0].window, button.get());
}

TEST_F(ButtonTest, FacesFollowTheState)
{
    auto unpressed = quarn::test::stubTexture(), over = quarn::test::stubTexture(), pressed = quarn::test::stubTexture();
    button->setTextures(unpressed.get(), over.get(), nullptr);
    EXPECT_EQ(face(), unpressed.get());
    drive("hd");
    // With no pressed texture the press shows in the fill colour instead.
    EXPECT_EQ(button->getRectangle()->getFillColor(), GuiManager::defaultInUseColor());
    drive("o");
    EXPECT_EQ(face(), nullptr) << "no pressed texture: none while held off";
    EXPECT_EQ(button->getRectangle()->getFillColor(), GuiManager::defaultHighlightColor());
    button->setPressedTexture(pressed.get());
    // The mouse is still held off the button here, so setting the texture has to refresh the face
    // for the current state without a new event.
    EXPECT_EQ(face(), over.get()) << "with one: the mouse-over face";
    drive("h");
    EXPECT_EQ(face(), pressed.get());
    drive("u");
    EXPECT_EQ(face(), over.get());
    auto other = quarn::test::stubTexture();
    button->setMouseOverTexture(other.get());
    EXPECT_EQ(face(), other.get()) << "applied at once";
}

TEST_F(ButtonTest, TheLabelIsCentredAndDetachedWhenEmpty)
{
    StaticText* label = button->getLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getParent(), button.get());
    const GuiText* text = label->getGuiText();
    const float tw = float(text->textWidth(u"OK")), th = text->textHeight(u"OK");
    EXPECT_EQ(label->getTranslation().x, std::floor((100 - tw) * 0.5f));
    // The extra 5 pushes the text down by 2.5 before rounding, and floor() of a negative number
    // rounds further down: a text height of 10 gives floor(-12.5 + 5) = -8.
    EXPECT_EQ(label->getTranslation().y, std::floor((20 - th + 5) * -0.5f));
    button->setLabel(u"");
    // The pointer taken at the start is used on after the detach, so the label has to outlive its
    // place in the tree, and the next setLabel() must attach the same object again.
    EXPECT_EQ(label->getParent(), nullptr);
    button->setLabel(u"Cancel");
    EXPECT_EQ(label->getParent(), button.get());
    EXPECT_EQ(button->getWindowModel()->getLabel(), u"Cancel");
    EXPECT_EQ(label->getTranslation().x, std::floor((100 - float(text->textWidth(u"Cancel"))) * 0.5f));
}

TEST_F(ButtonTest, DisablingGreysTheLabelAndResetsTheFace)
{
    // Hovering first puts the button in its mouse-over state; otherwise the check for the normal
    // state would pass without any reset.
    drive("h");
    button->setEnabled(false);
    EXPECT_EQ(button->getVisualState(), Button::STATE_NORMAL);
    EXPECT_FALSE(button->getLabel()->isEnabled());
    EXPECT_EQ(button->getLabel()->getGuiText()->getColor(), GuiManager::disabledColor());
    drive("du");
    EXPECT_EQ(clicks(), 0u);
    button->setEnabled(true);
    EXPECT_TRUE(button->getLabel()->isEnabled());
}

} // namespace
} // namespace quarn::gui
