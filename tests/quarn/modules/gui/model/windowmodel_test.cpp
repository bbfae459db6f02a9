/*
 * Pins down how WindowModel guards its state: which size, limit and child changes it takes, which
 * it drops silently, and which one it answers with an exception. The tests build fresh models held
 * by reference-counted pointers and read the outcome back through the getters. Size tests go
 * through the setters or create; child tests go through addChild and the removal calls, where the
 * parent's list and the child's parent pointer have to stay in step.
 */
#include <gtest/gtest.h>

#include <limits>

#include "quarn/core/exception.h"
#include "quarn/modules/gui/model/framemodel.h"
#include "quarn/modules/gui/model/windowmodel.h"

namespace quarn::gui {
namespace {

constexpr float MAX = std::numeric_limits<float>::max();

TEST(WindowModelTest, StartsWithTheDefaults)
{
    WindowModelRefPtr model = new WindowModel;
    EXPECT_EQ(model->getWidth(), 100.0f);
    EXPECT_EQ(model->getHeight(), 100.0f);
    EXPECT_EQ(model->getMinWidth(), 0.0f);
    EXPECT_EQ(model->getMinHeight(), 0.0f);
    EXPECT_EQ(model->getMaxWidth(), MAX);
    EXPECT_EQ(model->getMaxHeight(), MAX);
    EXPECT_EQ(model->getX(), 0.0f);
    EXPECT_EQ(model->getY(), 0.0f);
    EXPECT_EQ(model->getName(), "none");
    EXPECT_EQ(model->getLabel(), u"none");
    EXPECT_EQ(model->getParent(), nullptr);

    FrameModelRefPtr frame = new FrameModel;
    EXPECT_EQ(frame->getMinWidth(), 100.0f);
    EXPECT_EQ(frame->getMinHeight(), 100.0f);
    EXPECT_EQ(frame->getStyle(), 25u);
    EXPECT_EQ(frame->getTitleBarHeight(), 23.0f);
}

// Sizes stay within inclusive limits; min stays strictly below max.
TEST(WindowModelTest, SettersKeepTheLimits)
{
    struct Case
    {
        const char* what;
        void (*change)(WindowModel&);
        float width, height, minWidth, minHeight, maxWidth, maxHeight;
    };
    // Width and height are judged apart, so one call can be half applied. In the second case the
    // maximum is 80 by 60: a minimum width of 80 is not below 80 and is dropped, while the minimum
    // height of 10 is kept. A size may equal a limit, so 20 by 50 fits a range of 20 to 40 by 30
    // to 50.
    const Case cases[] = {
        {"negative height ignored", [](WindowModel& m) { m.setSize(50, -5); }, 50, 100, 0, 0, MAX, MAX},
        {"min equal to max ignored", [](WindowModel& m) { m.setMaxSize(80, 60); m.setMinSize(80, 10); },
         100, 100, 0, 10, 80, 60},
        {"max then size", [](WindowModel& m) { m.setMaxSize(80, 60); m.setSize(90, 50); }, 100, 50, 0, 0, 80, 60},
        {"size exactly at the limits", [](WindowModel& m) { m.setMinSize(20, 30); m.setMaxSize(40, 50);
                                                            m.setSize(20, 50); }, 20, 50, 20, 30, 40, 50},
        {"max below min ignored", [](WindowModel& m) { m.setMinSize(20, 30); m.setMaxSize(20, 10); },
         100, 100, 20, 30, MAX, MAX},
        {"limits leave an outside size alone", [](WindowModel& m) { m.setMaxSize(50, 50); }, 100, 100, 0, 0, 50, 50},
    };
    for (const Case& c : cases) {
        WindowModelRefPtr model = new WindowModel;
        c.change(*model);
        EXPECT_EQ(model->getWidth(), c.width) << c.what;
        EXPECT_EQ(model->getHeight(), c.height) << c.what;
        EXPECT_EQ(model->getMinWidth(), c.minWidth) << c.what;
        EXPECT_EQ(model->getMinHeight(), c.minHeight) << c.what;
        EXPECT_EQ(model->getMaxWidth(), c.maxWidth) << c.what;
        EXPECT_EQ(model->getMaxHeight(), c.maxHeight) << c.what;
    }
}

TEST(WindowModelTest, CreateAppliesSizesThroughTheLimits)
{
    // The width of -4 is refused and leaves the default 100, while the height of 30 is taken.
    // Position has no such bound, so x may be -7.
    WindowModelRefPtr model = WindowModel::create("ok", u"OK", -4, 30, -7, 9);
    EXPECT_EQ(model->getName(), "ok");
    EXPECT_EQ(model->getLabel(), u"OK");
    EXPECT_EQ(model->getWidth(), 100.0f);
    EXPECT_EQ(model->getHeight(), 30.0f);
    EXPECT_EQ(model->getX(), -7.0f);
    EXPECT_EQ(model->getY(), 9.0f);
}

TEST(WindowModelTest, ChildrenMoveBetweenParentsAndAreNeverListedTwice)
{
    WindowModelRefPtr a = new WindowModel, b = new WindowModel, child = new WindowModel, other = new WindowModel;
    a->addChild(child.get());
    a->addChild(child.get());
    a->addChild(nullptr);
    EXPECT_EQ(a->getChildren().size(), 1u);
    // Adding to b also takes the child out of a, which keeps it from being listed under two
    // parents.
    b->addChild(child.get());
    EXPECT_TRUE(a->getChildren().empty());
    EXPECT_EQ(child->getParent(), b.get());
    b->addChild(other.get());
    // a is not a child of b, so this removal changes nothing and both entries stay.
    b->removeChild(a.get());
    EXPECT_EQ(b->getChildren().size(), 2u);
    b->removeAllChildren();
    EXPECT_TRUE(b->getChildren().empty());
    EXPECT_EQ(child->getParent(), nullptr);
    EXPECT_EQ(other->getParent(), nullptr);
}

TEST(WindowModelTest, AModelIsNotItsOwnChild)
{
    WindowModelRefPtr model = new WindowModel;
    try {
        model->addChild(model.get());
        FAIL() << "no assertion";
    } catch (const quarn::core::Exception& e) {
        EXPECT_NE(std::string(e.what()).find("child != this"), std::string::npos) << e.what();
    }
    EXPECT_TRUE(model->getChildren().empty());
}

TEST(WindowModelTest, ChildrenOutlivingTheirParentHaveNone)
{
    WindowModelRefPtr child = new WindowModel;
    {
        WindowModelRefPtr parent = new WindowModel;
        // The block's end destroys the parent while the child lives on. The child's pointer has to
        // be cleared then, or getParent would return a dangling address.
        parent->addChild(child.get());
    }
    EXPECT_EQ(child->getParent(), nullptr);
}

} // namespace
} // namespace quarn::gui
