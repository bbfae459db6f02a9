/*
 * Builds a test panel and checks what it contains and what its handlers print. The fixture directs
 * the output into a string stream, which the tests empty before each handler call and compare with
 * the expected text afterwards. Handlers are called directly with a made-up event, so no widget
 * and no event queue takes part.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "quarn/modules/gui/propertypanel/propertypanel.h"
#include "quarn/modules/gui/view/testpanel.h"
#include "tests/quarn/modules/gui/guifixture.h"

namespace quarn::gui {
namespace {

class TestPanelTest : public test::GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        panel = new TestPanel;
        panel->setOutput(out);
        panel->setWindowModel(WindowModel::create("panel", u"Test", 300, 400, 0, 0));
    }
    // Fills integer and string alike for every handler; each prints just the parts it uses, so a
    // case also shows which parts it leaves out.
    static CommandEvent event(std::int32_t integer, const std::u16string& text)
    {
        CommandEvent made;
        made.setWidgetPath("/panel/widget");
        made.setInteger(integer);
        made.setString(text);
        return made;
    }

    // Declared before the panel and so destroyed after it, as the panel is handed this stream to
    // write to.
    std::ostringstream out;
    quarn::core::RefPtr<TestPanel> panel;
};

TEST_F(TestPanelTest, BuildShowsAPropertyPanelOverAFilledTestObject)
{
    PropertyPanel* properties = panel->getPropertyPanel();
    ASSERT_NE(properties, nullptr);
    // The path shows the nesting: the property panel sits in the panel's client window, not in the
    // panel itself.
    EXPECT_EQ(properties->getWidgetPath(), "/panel/ClientWindow/PropertyPanel");
    EXPECT_GT(properties->getWindowModel()->getHeight(), 0.0f) << "the sizer gave it the client's height";
    const PropertyTest* test = panel->getTestObject();
    ASSERT_NE(test, nullptr);
    EXPECT_NE(test->getLink(), nullptr);
    EXPECT_EQ(test->getStrings(), (std::vector<std::string>{"test1", "test2", "test3"}));
    EXPECT_EQ(test->getPropertyTests().size(), 3u);
}

TEST_F(TestPanelTest, HandlersPrintOneLineEach)
{
    struct Case
    {
        void (TestPanel::*handler)(const CommandEvent&);
        std::int32_t integer;
        const char* line;
    };
    // The check box prints 1 for any integer but 0, as -3 shows; the others print the integer or
    // the string as it is.
    const Case cases[] = {
        {&TestPanel::checkBoxHandler, -3, "checkBoxHandler: /panel/widget checked: 1\n"},
        {&TestPanel::checkBoxHandler, 0, "checkBoxHandler: /panel/widget checked: 0\n"},
        {&TestPanel::sliderHandler, 42, "sliderHandler: /panel/widget integer: 42\n"},
        {&TestPanel::choiceHandler, 2, "choiceHandler: /panel/widget integer: 2 string: abc\n"},
        {&TestPanel::textHandler, 0, "textHandler: /panel/widget string: abc\n"},
        {&TestPanel::textEnterHandler, 0, "textEnterHandler: /panel/widget string: abc\n"},
    };
    for (const Case& c : cases) {
        out.str("");
        (panel.get()->*c.handler)(event(c.integer, u"abc"));
        EXPECT_EQ(out.str(), c.line);
    }
    out.str("");
    panel->button1Handler(event(0, u""));
    const std::string lines = out.str();
    // Searching backwards from index 0 can match only at the start, so this compares the beginning
    // of the output. It ends at "vector: ", leaving the vector's own format open.
    EXPECT_EQ(lines.rfind("button1Handler: /panel/widget\nboolean:  0\nboolean1: 1\nboolean2: 0\nfilename:  \n"
                          "string:  n/a\nstring2: also n/a\nfloatingPoint: 3.1415\ninteger: 123\nvector: ",
                          0),
              0u)
        << lines;
    EXPECT_NE(lines.find("\nenum2: 0\nenumeration: 2\n"), std::string::npos) << lines;
}

} // namespace
} // namespace quarn::gui
