/*
 * Checks the layout of menus, how a menu bar opens and closes them, and the command event sent
 * when an item is picked. Menus come from one helper that fills them, lays them out and binds
 * their command event to a shared recorder. Clicks are given in screen pixels with y downwards,
 * while translations use negative y, so the expected hits follow from the layout sizes. Default
 * font, labels and positions depend on each other: a different glyph width would move the buttons
 * and items under the clicks.
 */
#include <gtest/gtest.h>

#include "quarn/modules/gui/eventtypes.h"
#include "quarn/modules/gui/view/menu.h"
#include "quarn/modules/gui/view/menubar.h"
#include "tests/quarn/modules/gui/guifixture.h"

namespace quarn::gui {
namespace {

using test::Recorder;

// In the fixture font 'a' is 7 wide, the other letters here 6, and a line
// 10 high: "View", "Edit", "Open" and "Quit" measure 24, "Save" 25.
class MenuTest : public test::PointerTest
{
protected:
    // The default font is shared by the whole GUI, so it is set before a test makes its menus and
    // taken back in TearDown, ahead of the base class's own clean-up.
    void SetUp() override
    {
        PointerTest::SetUp();
        GuiManager::setDefaultFont(test::fixtureFont().get());
    }
    void TearDown() override
    {
        GuiManager::setDefaultFont(nullptr);
        PointerTest::TearDown();
    }
    MenuRefPtr menu(const std::string& name, std::initializer_list<const char16_t*> labels)
    {
        MenuRefPtr m = new Menu(name, WindowRectangle::NORMAL_BORDER);
        m->setWindowModel(WindowModel::create(name, u"", 10, 10, 0, 0));
        for (const char16_t* label : labels)
            m->addMenuItem(label);
        // The model's 10 by 10 is a starting size; laying out replaces it with one that fits the
        // items, so it must follow the adding of items.
        m->layoutItems();
        m->bind(commandevents::EVT_MENU, recorder->handler("onCommand"));
        return m;
    }

    // Shared by all menus made here, so an event from the wrong menu would show up in the same
    // list.
    quarn::core::RefPtr<Recorder> recorder = new Recorder;
};

TEST_F(MenuTest, ItemsAreNamedAfterTheirLabelsAndLaidOutInRows)
{
    MenuRefPtr file = menu("File", {u"Open", u"Save", u"Quit"});
    ASSERT_EQ(file->getItems().size(), 3u);
    const MenuItem* save = file->getItems()[1].get();
    EXPECT_EQ(save->getName(), "Save");
    EXPECT_EQ(save->getWindowModel()->getLabel(), u"Save");
    EXPECT_EQ(save->getStyle(), WindowRectangle::NO_BORDER);
    EXPECT_TRUE(save->isHidden());
    EXPECT_EQ(save->getParent(), file.get());
    for (std::size_t i = 0; i < 3; ++i) {
        const MenuItem* item = file->getItems()[i].get();
        // Rows take the widest label plus 50, here 25 + 50 = 75 for "Save", and are 20 high. The
        // menu adds 1 on each side: 75 + 2 = 77 and 3 * 20 + 2 = 62.
        EXPECT_EQ(item->getWindowModel()->getWidth(), 75.0f) << i;
        EXPECT_EQ(item->getWindowModel()->getHeight(), 20.0f) << i;
        EXPECT_EQ(item->getTranslation().x, 1.0f) << i;
        EXPECT_EQ(item->getTranslation().y, -(20.0f * float(i) + 1.0f)) << i;
    }
    EXPECT_EQ(file->getWindowModel()->getWidth(), 77.0f);
    EXPECT_EQ(file->getWindowModel()->getHeight(), 62.0f);

    // With no items there is no label width or row left: 0 + 50 + 2 = 52 and 2.
    MenuRefPtr empty = menu("Empty", {});
    EXPECT_EQ(empty->getWindowModel()->getWidth(), 52.0f);
    EXPECT_EQ(empty->getWindowModel()->getHeight(), 2.0f);
}

// A bar 22 high across the top of the screen with "View" added before
// "Edit": their buttons sit at x 0 and 74 although the map orders Edit first.
TEST_F(MenuTest, TheBarOpensMenusBelowTheirButtons)
{
    MenuBarRefPtr bar = test::makeWindow<MenuBar>("bar", 800, 22);
    scene->addChild(bar.get());
    MenuRefPtr view = menu("View", {u"Zoom"});
    MenuRefPtr edit = menu("Edit", {u"Open", u"Save", u"Quit"});
    bar->addMenu(view.get());
    bar->addMenu(edit.get());
    // Null is ignored, and so is a second menu of a name already there; the steps below show that
    // the first "View" still opens.
    bar->addMenu(nullptr);
    bar->addMenu(menu("View", {u"Other"}).get());
    EXPECT_EQ(bar->getMenus().size(), 2u);
    EXPECT_EQ(bar->getMenus().begin()->first, "Edit");
    auto button = [&](const char* name) { return dynamic_cast<Button*>(bar->findChild(name)); };
    ASSERT_NE(button("Edit"), nullptr);
    EXPECT_EQ(button("View")->getTranslation().x, 0.0f);
    // "View" measures 24, so its button is 24 + 50 = 74 wide and the next one starts there.
    EXPECT_EQ(button("Edit")->getTranslation().x, 74.0f);
    EXPECT_EQ(button("Edit")->getWindowModel()->getHeight(), 20.0f);
    EXPECT_TRUE(edit->isHidden());

    struct Step
    {
        const char* what;
        int x, y;
        Menu* open;
        const char16_t* event;
    };
    // The steps build on each other, as each click meets the menu left open by the one before.
    // Edit opens at (74, 22) with rows from 23, 43 and 63 down, so (90, 50) hits Save. The buttons
    // end at 148, which leaves x = 400 on the bare bar.
    const Step steps[] = {
        {"the Edit button", 80, 10, edit.get(), nullptr},
        {"its Save item", 90, 50, nullptr, u"Save"},
        {"the View button", 10, 10, view.get(), nullptr},
        {"the Edit button while View is open", 80, 10, edit.get(), nullptr},
        {"the bar beside the buttons", 400, 10, nullptr, nullptr},
    };
    for (const Step& s : steps) {
        click(s.x, s.y);
        EXPECT_EQ(!view->isHidden(), s.open == view.get()) << s.what;
        EXPECT_EQ(!edit->isHidden(), s.open == edit.get()) << s.what;
        // Asked just for steps that open a menu, since the bar goes on naming the last one after
        // it has closed.
        if (s.open) {
            EXPECT_EQ(bar->getOpenMenu(), s.open) << s.what;
            EXPECT_FALSE(s.open->getItems()[0]->isHidden()) << s.what;
            EXPECT_EQ(s.open->getTranslation().x, s.open == edit.get() ? 74.0f : 0.0f) << s.what;
            EXPECT_EQ(s.open->getTranslation().y, -22.0f) << s.what;
        }
        if (s.event) {
            ASSERT_EQ(recorder->received.size(), 1u) << s.what;
            EXPECT_EQ(recorder->received[0].string, s.event);
            EXPECT_EQ(recorder->received[0].window, edit.get());
            EXPECT_EQ(recorder->received[0].widgetPath, "/bar/Edit");
            // Emptied so that the check after the loop catches an event sent by a later step.
            recorder->received.clear();
        }
    }
    EXPECT_TRUE(recorder->received.empty());
    EXPECT_EQ(bar->getOpenMenu(), edit.get()) << "kept after closing";
}

TEST_F(MenuTest, AMenuWithoutABarStaysOpenAfterAClick)
{
    MenuRefPtr file = menu("File", {u"Open", u"Save"});
    scene->addChild(file.get());
    file->show();
    // The menu stands at the screen's corner, its rows running from 1 to 21 and from 21 to 41, so
    // y = 25 hits Save. Picking an item in a bar's menu hides that menu; here nothing does, and
    // the widget path has no bar in it.
    click(10, 25);
    ASSERT_EQ(recorder->received.size(), 1u);
    EXPECT_EQ(recorder->received[0].string, u"Save");
    EXPECT_EQ(recorder->received[0].widgetPath, "/File");
    EXPECT_FALSE(file->isHidden());
}

} // namespace
} // namespace quarn::gui
