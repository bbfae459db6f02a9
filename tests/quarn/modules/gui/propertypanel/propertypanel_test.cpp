/*
 * Drives a PropertyPanel as a user would, by showing reflected objects and calling the handlers of
 * its editors and buttons directly. setObject rebuilds the rows of the client window, one
 * navigation row followed by an editor per displayable property, and its second argument says
 * whether the current object goes into the back history. Editors write to the object through their
 * proxies, whereas picking a link or container element is queued and takes effect in drainQueue.
 * The reflected types at the top each provoke a particular row, label or failure.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quarn/graphics/color.h"
#include "quarn/math/quaternion.h"
#include "quarn/math/vector.h"
#include "quarn/modules/gui/model/windowmodel.h"
#include "quarn/modules/gui/propertypanel/choicedataeditors.h"
#include "quarn/modules/gui/propertypanel/componentdataeditors.h"
#include "quarn/modules/gui/propertypanel/linkdataeditor.h"
#include "quarn/modules/gui/propertypanel/propertypanel.h"
#include "quarn/modules/gui/propertypanel/stringdataeditor.h"
#include "quarn/reflect/containerproperty.h"
#include "quarn/reflect/containerreach.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflect/stlcontaineraccessors.h"
#include "tests/quarn/modules/gui/guifixture.h"
#include "tests/support/logcapture.h"

namespace quarn::gui {
namespace {

using quarn::reflect::Value;

// Serves as base class, link target and container element type, so its name property shows both as
// an inherited row and on its own.
struct Part : quarn::core::RefCounted
{
    std::string name = "part";
};

struct Gadget : Part
{
    // The values run against the alphabet, so a list sorted by value can be told from one sorted
    // by name.
    enum Mode { MODE_B = 0, MODE_A = 1 };

    float size = 1.0f;
    double weight = 2.0;
    int level = 3;
    unsigned int stock = 4;
    bool on = true;
    std::string label = "gadget";
    Mode mode = MODE_A;
    unsigned long long big = 5;
    quarn::graphics::Color color{0.5f, 0.25f, 1.0f, 1.0f};
    quarn::math::Quaternion turn{0.00001f, 0.5f, 0.0f, 1.0f};
    quarn::math::Vector place{1.5f, 10000000.0f, 0.0f};
    // A plain pointer that does not keep its target alive; a test that sets it has to hold the
    // part itself.
    Part* link = nullptr;
    std::vector<Part*> parts;
    // Registered from const methods with no setter, these two become read-only properties.
    float locked() const { return 7.0f; }
    Mode lockedMode() const { return MODE_B; }
};

// An object whose showing throws: its one property cannot be read.
struct Fussy : quarn::core::RefCounted
{
    int broken() const { QUARN_THROW(quarn::core::Exception, "unreadable"); }
};

// Not reference-counted, unlike Part. Its reflected id supplies the label in a container list, as
// in "Loose id:0".
struct Loose
{
    int id = 0;
};

// hidden is left out of the registration, so this type offers neither a name nor an id for a
// label.
struct Bare
{
    int hidden = 0;
};

struct Shelf : quarn::core::RefCounted
{
    std::vector<Loose*> items;
    std::vector<Bare*> bares;
};

using GadgetParts = quarn::reflect::MemberContainerGetter<Gadget, std::vector<Part*>>;
using ShelfItems = quarn::reflect::MemberContainerGetter<Shelf, std::vector<Loose*>>;
using ShelfBares = quarn::reflect::MemberContainerGetter<Shelf, std::vector<Bare*>>;
const float VERSION = 1.0f;

// SetUp calls this before each test, but the static local lets the registration run once per
// process.
void reflectGadget()
{
    static const bool done = [] {
        using quarn::reflect::Reflector;
        Reflector<Part>("quarn::gui::paneltest::Part").base<quarn::core::RefCounted>().property("name", &Part::name);
        Reflector<Gadget> gadget("quarn::gui::paneltest::Gadget");
        gadget.base<Part>()
            .enumeration<Gadget::Mode>("quarn::gui::paneltest::Gadget::Mode",
                                       {{"MODE_B", Gadget::MODE_B}, {"MODE_A", Gadget::MODE_A}})
            .property("size", &Gadget::size)
            .property("weight", &Gadget::weight)
            .property("level", &Gadget::level)
            .property("stock", &Gadget::stock)
            .property("on", &Gadget::on)
            .property("label", &Gadget::label)
            .property("mode", &Gadget::mode)
            .property("big", &Gadget::big)
            .property("color", &Gadget::color)
            .property("turn", &Gadget::turn)
            .property("place", &Gadget::place)
            .property("link", &Gadget::link)
            .property("locked", &Gadget::locked)
            .property("lockedMode", &Gadget::lockedMode)
            .property("VERSION", &VERSION);
        GadgetParts parts{&Gadget::parts};
        quarn::reflect::addContainerProperty(gadget, "parts",
                                             new quarn::reflect::STLContainerElementIterator<GadgetParts>(parts),
                                             new quarn::reflect::STLContainerElementCounter<GadgetParts>(parts));
        Reflector<Fussy>("quarn::gui::paneltest::Fussy")
            .base<quarn::core::RefCounted>()
            .property("broken", &Fussy::broken);
        Reflector<Loose>("quarn::gui::paneltest::Loose").property("id", &Loose::id);
        Reflector<Shelf> shelf("quarn::gui::paneltest::Shelf");
        ShelfItems items{&Shelf::items};
        quarn::reflect::addContainerProperty(shelf, "items",
                                             new quarn::reflect::STLContainerElementIterator<ShelfItems>(items),
                                             new quarn::reflect::STLContainerElementCounter<ShelfItems>(items));
        // The type is registered without properties, which forces the label to fall back on the
        // address.
        Reflector<Bare>("quarn::gui::paneltest::Bare");
        ShelfBares bares{&Shelf::bares};
        quarn::reflect::addContainerProperty(shelf, "bares",
                                             new quarn::reflect::STLContainerElementIterator<ShelfBares>(bares),
                                             new quarn::reflect::STLContainerElementCounter<ShelfBares>(bares));
        return true;
    }();
    (void)done;
}

class PropertyPanelTest : public test::GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        reflectGadget();
        panel = new PropertyPanel;
        panel->setWindowModel(WindowModel::create("PropertyPanel", u"PropertyPanel", 200, 400, 0, 0));
    }
    void TearDown() override
    {
        // Releases the panel while the base fixture is still up, since the base's TearDown runs
        // after it.
        panel = nullptr;
        GuiTest::TearDown();
    }
    // Lists the rows in display order. The pointers do not own their windows, and showing another
    // object replaces the editors, so fetch them again after a setObject or a drained queue that
    // changes the object.
    std::vector<quarn::objects::Node*> rows() const
    {
        std::vector<quarn::objects::Node*> result;
        for (const auto& child : panel->getClientWindow()->getChildren())
            result.push_back(child.get());
        return result;
    }
    std::vector<std::string> rowNames() const
    {
        std::vector<std::string> names;
        for (quarn::objects::Node* row : rows())
            names.push_back(static_cast<Window*>(row)->getWindowModel()->getName());
        return names;
    }
    // Finds the first row with this model name and casts it. The result is null both for a missing
    // row and for a row of another type, so one null check covers name and editor type together.
    template <class E>
    E* editor(const std::string& name) const
    {
        for (quarn::objects::Node* row : rows())
            if (static_cast<Window*>(row)->getWindowModel()->getName() == name)
                return dynamic_cast<E*>(row);
        return nullptr;
    }
    // Builds the event a control would send, with the arguments swapped so that a test can leave
    // out the text.
    static CommandEvent command(std::int32_t integer, const std::u16string& text = u"")
    {
        return CommandEvent(text, integer);
    }
    // The Value is typed as the base class, yet a Part passed this way still gets its name row:
    // the panel goes by the object's actual type.
    static Value ref(quarn::core::RefCounted* object) { return Value(object); }

    PropertyPanelRefPtr panel;
};

TEST_F(PropertyPanelTest, RowsFollowNamesThenBasesAndTheTypeTable)
{
    quarn::core::RefPtr<Gadget> gadget = new Gadget;
    // The capture has to exist before setObject, because the messages are written while the rows
    // are being built.
    quarn::test::LogCapture log;
    panel->setObject(Value(gadget.get()), false);
    // Own properties by name, the base's after them; no row for the static
    // VERSION nor for the unsigned long long.
    const std::vector<std::string> expected = {
        "NavigationWindow", "ColorDataEditor",  "LabelDataEditor",  "LevelDataEditor",       "LinkDataEditor",
        "LockedDataEditor", "Locked modeDataEditor", "ModeDataEditor", "OnDataEditor",     "PartsDataEditor",
        "PlaceDataEditor",  "SizeDataEditor",   "StockDataEditor",  "TurnDataEditor",  "WeightDataEditor",
        "NameDataEditor"};
    // A row is named after the property's display name plus "DataEditor", and the display name
    // splits words: lockedMode becomes "Locked mode".
    EXPECT_EQ(rowNames(), expected);
    EXPECT_TRUE(log.contains("Cannot create DataEditor for datatype: Unsigned long long int\n"));
    // This message does not mean a lost row: link and parts, the properties that involve Part,
    // both have theirs.
    EXPECT_TRUE(log.contains("datatype: Part\n"));

    EXPECT_NE(editor<ColorDataEditor>("ColorDataEditor"), nullptr);
    EXPECT_NE(editor<LinkDataEditor>("LinkDataEditor"), nullptr);
    EXPECT_NE(editor<EnumDataEditor>("ModeDataEditor"), nullptr);
    EXPECT_NE(editor<BoolDataEditor>("OnDataEditor"), nullptr);
    EXPECT_NE(editor<ContainerDataEditor>("PartsDataEditor"), nullptr);
    EXPECT_NE(editor<VectorDataEditor>("PlaceDataEditor"), nullptr);
    EXPECT_NE(editor<FloatDataEditor>("SizeDataEditor"), nullptr);
    EXPECT_NE(editor<FloatDataEditor>("WeightDataEditor"), nullptr);
    EXPECT_NE(editor<QuaternionDataEditor>("TurnDataEditor"), nullptr);
    // typeid asks for exactly this class, where the cast in editor would also accept a derived
    // one. For a missing row the dereferenced null pointer makes typeid throw std::bad_typeid.
    EXPECT_EQ(typeid(*editor<StringDataEditor>("LabelDataEditor")), typeid(StringDataEditor));
    ASSERT_NE(editor<IntDataEditor>("LevelDataEditor"), nullptr);
    EXPECT_FALSE(editor<IntDataEditor>("LevelDataEditor")->isUnsigned());
    ASSERT_NE(editor<IntDataEditor>("StockDataEditor"), nullptr);
    EXPECT_TRUE(editor<IntDataEditor>("StockDataEditor")->isUnsigned());

    // Read-only editors are disabled with their fields, a read-only
    // enumeration included; the writable ones and containers are not.
    FloatDataEditor* locked = editor<FloatDataEditor>("LockedDataEditor");
    ASSERT_NE(locked, nullptr);
    EXPECT_FALSE(locked->isEnabled());
    EXPECT_FALSE(locked->getTextEdit()->isEnabled());
    EXPECT_FALSE(editor<EnumDataEditor>("Locked modeDataEditor")->isEnabled());
    EXPECT_TRUE(editor<EnumDataEditor>("ModeDataEditor")->isEnabled());
    EXPECT_TRUE(editor<ContainerDataEditor>("PartsDataEditor")->isEnabled());

    // Heights from the property label font and the default font.
    const float label = PropertyPanel::labelLineHeight();
    const float line = PropertyPanel::defaultLineHeight();
    // With a label height of 8 and a line height of 10, for example, this row is 18 high, the
    // colour row 8 + 40 + 6 = 54 with a line per slider, and the vector row 23. The link row
    // leaves out the label height and takes (10 + 1) * 2 = 22, while the check box row does not
    // drop below 12.
    EXPECT_EQ(locked->getWindowModel()->getHeight(), label + line);
    EXPECT_EQ(editor<Window>("ColorDataEditor")->getWindowModel()->getHeight(), label + 4 * line + 6);
    EXPECT_EQ(editor<Window>("PlaceDataEditor")->getWindowModel()->getHeight(), label + line + 5);
    EXPECT_EQ(editor<Window>("LinkDataEditor")->getWindowModel()->getHeight(), (line + 1) * 2);
    EXPECT_EQ(editor<Window>("OnDataEditor")->getWindowModel()->getHeight(), std::max(line, 12.0f));
}

TEST_F(PropertyPanelTest, AnEmptyValueShowsOnlyTheNavigationRow)
{
    // An empty Value differs from a Value holding a null pointer: the empty one is remembered when
    // it is replaced, the null pointer is not.
    panel->setObject(Value(), true);
    EXPECT_EQ(rowNames(), std::vector<std::string>{"NavigationWindow"});
    // The panel's initial empty value was remembered.
    EXPECT_EQ(panel->getBackHistory().size(), 1u);
    EXPECT_TRUE(panel->getBackButton()->isEnabled());
}

TEST_F(PropertyPanelTest, BackAndForwardWalkTheHistories)
{
    quarn::core::RefPtr<Part> a = new Part, b = new Part, c = new Part, d = new Part;
    panel->setObject(ref(a.get()), false);
    panel->setObject(ref(b.get()), true);
    panel->setObject(ref(c.get()), true);
    struct Step
    {
        const char* action;
        Part* shown;
        bool back, forward;
    };
    // Before the first step a and b are behind c. Back shows b and puts c in the forward history;
    // Back again shows a with nothing left behind it. Forward returns to b, leaving a behind and c
    // ahead. Showing d then remembers b and drops c, so the back history ends as a, b.
    const Step steps[] = {{"back", b.get(), true, true},
                          {"back", a.get(), false, true},
                          {"forward", b.get(), true, true},
                          {"show d", d.get(), true, false}};
    for (const Step& step : steps) {
        const std::string action = step.action;
        if (action == "back")
            panel->backHandler(command(0));
        else if (action == "forward")
            panel->forwardHandler(command(0));
        else
            panel->setObject(ref(d.get()), true);
        EXPECT_EQ(panel->getCurrentObject().getAddress(), step.shown) << action;
        EXPECT_EQ(panel->getBackButton()->isEnabled(), step.back) << action;
        EXPECT_EQ(panel->getForwardButton()->isEnabled(), step.forward) << action;
    }
    EXPECT_EQ(panel->getBackHistory().size(), 2u);

    // A null current object is not remembered, but the forward history goes.
    panel->backHandler(command(0));
    // Back has just moved d into the forward history, which gives the final check something that
    // has to disappear.
    Part* none = nullptr;
    panel->setObject(Value(none), false);
    const std::size_t remembered = panel->getBackHistory().size();
    panel->setObject(ref(a.get()), true);
    EXPECT_EQ(panel->getBackHistory().size(), remembered);
    EXPECT_TRUE(panel->getForwardHistory().empty());
}

TEST_F(PropertyPanelTest, AnObjectWhoseShowingThrowsStaysInItsHistory)
{
    quarn::core::RefPtr<Fussy> fussy = new Fussy;
    quarn::core::RefPtr<Part> a = new Part, b = new Part;
    panel->setObject(ref(a.get()), false);
    ASSERT_THROW(panel->setObject(ref(fussy.get()), true), quarn::core::Exception);
    // The panel had already remembered a and made the fussy object current when its rows failed to
    // build. Showing b therefore remembers the fussy one too, and the history is a, fussy.
    panel->setObject(ref(b.get()), true);
    ASSERT_EQ(panel->getBackHistory().size(), 2u);

    // Back to the fussy one fails; it is still the entry Back returns to.
    EXPECT_THROW(panel->backHandler(command(0)), quarn::core::Exception);
    // An entry has to stay until its object has been shown; removed earlier, it would be lost with
    // the exception.
    ASSERT_EQ(panel->getBackHistory().size(), 2u);
    EXPECT_EQ(panel->getBackHistory().back().value.getAddress(), fussy.get());

    // Forward likewise, once Back has put the fussy one there.
    panel->setObject(ref(a.get()), false);
    EXPECT_THROW(panel->setObject(ref(fussy.get()), true), quarn::core::Exception);
    // The failed showing left the fussy object current, so Back returns to a and moves the fussy
    // one into the forward history.
    panel->backHandler(command(0));
    ASSERT_EQ(panel->getForwardHistory().size(), 1u);
    EXPECT_THROW(panel->forwardHandler(command(0)), quarn::core::Exception);
    ASSERT_EQ(panel->getForwardHistory().size(), 1u);
    EXPECT_EQ(panel->getForwardHistory().back().value.getAddress(), fussy.get());
}

TEST_F(PropertyPanelTest, RememberedObjectsStayAlive)
{
    quarn::core::RefPtr<Part> first = new Part;
    first->name = "first";
    panel->setObject(ref(first.get()), false);
    panel->setObject(ref(new Part), true);
    // Drops the test's own reference, so the history's is what keeps the part alive. Without it
    // Back would show a destroyed object.
    first = nullptr;
    panel->backHandler(command(0));
    StringDataEditor* name = editor<StringDataEditor>("NameDataEditor");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->getTextEdit()->getText(), u"first");
}

TEST_F(PropertyPanelTest, EditorsWriteThroughTheirProxies)
{
    quarn::core::RefPtr<Gadget> gadget = new Gadget;
    panel->setObject(Value(gadget.get()), false);
    editor<FloatDataEditor>("WeightDataEditor")->textEnterHandler(command(0, u"2.5"));
    EXPECT_DOUBLE_EQ(gadget->weight, 2.5);
    editor<IntDataEditor>("LevelDataEditor")->textEnterHandler(command(0, u"-3"));
    EXPECT_EQ(gadget->level, -3);
    // 4000000000 is above the signed maximum of 2147483647, so it arrives intact only if the
    // editor reads it as unsigned.
    editor<IntDataEditor>("StockDataEditor")->textEnterHandler(command(0, u"4000000000"));
    EXPECT_EQ(gadget->stock, 4000000000u);
    editor<StringDataEditor>("LabelDataEditor")->textEnterHandler(command(0, u"renamed"));
    EXPECT_EQ(gadget->label, "renamed");
    editor<BoolDataEditor>("OnDataEditor")->checkBoxHandler(command(0));
    EXPECT_FALSE(gadget->on);
    // Enumerators are listed by value, B before A.
    EnumDataEditor* mode = editor<EnumDataEditor>("ModeDataEditor");
    EXPECT_EQ(mode->getChoice()->getEntries(), (std::vector<std::u16string>{u"MODE_B", u"MODE_A"}));
    // The selection is an index into the sorted entries: MODE_A, the gadget's initial mode, comes
    // second.
    EXPECT_EQ(mode->getChoice()->getSelection(), 1);
    mode->choiceHandler(command(0, u"MODE_B"));
    EXPECT_EQ(gadget->mode, Gadget::MODE_B);
}

TEST_F(PropertyPanelTest, ShowingAColourWritesNothingUntilASliderMoves)
{
    quarn::core::RefPtr<Gadget> gadget = new Gadget;
    panel->setObject(Value(gadget.get()), false);
    // Setting the sliders up must not queue slider events. Handling one would write the rounded
    // values back and change a colour that was merely looked at.
    EXPECT_EQ(queued(), 0u);
    ColorDataEditor* color = editor<ColorDataEditor>("ColorDataEditor");
    // Components are scaled by 255 and cut off, not rounded: 0.5 gives 127.5 and so 127, 0.25
    // gives 63.75 and so 63.
    const std::int32_t expected[4] = {127, 63, 255, 255};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(color->getSlider(i)->getValue(), expected[i]);
        EXPECT_EQ(color->getValueText(i)->getText(), toU16(std::to_string(expected[i])));
    }
    EXPECT_EQ(gadget->color.r, 0.5f);

    // One slider event writes the whole colour from the four sliders, so red drops from 0.5 to
    // about 0.498 although no slider has moved.
    color->sliderHandler(command(0));
    // The comparison is exact, so the expected value multiplies by the reciprocal; dividing by 255
    // could differ in the last bit.
    EXPECT_EQ(gadget->color.r, 127.0f * (1.0f / 255.0f));
    EXPECT_EQ(gadget->color.g, 63.0f * (1.0f / 255.0f));
    EXPECT_EQ(gadget->color.a, 1.0f);
}

TEST_F(PropertyPanelTest, ComponentFieldsHoldTextsTheFloatFieldAccepts)
{
    quarn::core::RefPtr<Gadget> gadget = new Gadget;
    panel->setObject(Value(gadget.get()), false);
    // 0.00001 and 10000000 have exponent forms; they must survive the next
    // Enter rather than become 0.
    QuaternionDataEditor* turn = editor<QuaternionDataEditor>("TurnDataEditor");
    // Enter in one field writes the whole quaternion from the field texts. A default stream would
    // write 1e-05 for x, a form the float validator refuses, so the text has to be plain decimal.
    turn->textEnterHandler(command(0));
    EXPECT_FLOAT_EQ(gadget->turn.x, 0.00001f);
    EXPECT_FLOAT_EQ(gadget->turn.y, 0.5f);
    EXPECT_FLOAT_EQ(gadget->turn.w, 1.0f);

    // Set behind the editor's back to show that w is not preserved: writing the vector puts it at
    // 1.
    gadget->place.w = 7.0f;
    VectorDataEditor* place = editor<VectorDataEditor>("PlaceDataEditor");
    place->getField(0)->setText(u"1.50");
    place->textEnterHandler(command(0));
    EXPECT_FLOAT_EQ(gadget->place.x, 1.5f);
    EXPECT_FLOAT_EQ(gadget->place.y, 10000000.0f);
    EXPECT_FLOAT_EQ(gadget->place.w, 1.0f);
}

TEST_F(PropertyPanelTest, ContainerEntriesStandForTheirElements)
{
    Loose first, second;
    Bare bare;
    quarn::core::RefPtr<Shelf> shelf = new Shelf;
    shelf->items = {&first, &second};
    shelf->bares = {&bare};
    panel->setObject(Value(shelf.get()), false);

    // Equal labels keep their own entries.
    ContainerDataEditor* items = editor<ContainerDataEditor>("ItemsDataEditor");
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(items->getChoice()->getEntries(), (std::vector<std::u16string>{u"Loose id:0", u"Loose id:0"}));
    // Without a name or id the label shows the address as a pointer.
    char address[32];
    // How %p looks depends on the platform, so the expected address is formatted here rather than
    // spelled out.
    std::snprintf(address, sizeof address, "%p", static_cast<void*>(&bare));
    EXPECT_EQ(editor<ContainerDataEditor>("BaresDataEditor")->getChoice()->getEntries(),
              std::vector<std::u16string>{toU16(std::string("Bare ") + address)});

    // Picking runs later from the queue: the editor must not be released
    // under its own handler.
    items->choiceHandler(command(1));
    EXPECT_EQ(panel->getCurrentObject().getAddress(), shelf.get());
    drainQueue();
    EXPECT_EQ(panel->getCurrentObject().getAddress(), &second);
    ASSERT_EQ(panel->getBackHistory().size(), 1u);
    EXPECT_EQ(panel->getBackHistory().back().value.getAddress(), shelf.get());
}

TEST_F(PropertyPanelTest, LinksShowTheirObjectFromTheQueue)
{
    quarn::core::RefPtr<Gadget> gadget = new Gadget;
    panel->setObject(Value(gadget.get()), false);
    LinkDataEditor* link = editor<LinkDataEditor>("LinkDataEditor");
    EXPECT_EQ(link->getHyperlink()->getWindowModel()->getLabel(), u"None");
    // A null link has nothing to show, so the click queues no event.
    link->clickHandler(command(0));
    EXPECT_EQ(queued(), 0u);

    quarn::core::RefPtr<Part> part = new Part;
    gadget->link = part.get();
    // The rows were built while the link was null. Showing the gadget again builds new ones, and
    // the editor has to be looked up anew because the old pointer belongs to a replaced row.
    panel->setObject(Value(gadget.get()), false);
    link = editor<LinkDataEditor>("LinkDataEditor");
    EXPECT_EQ(link->getHyperlink()->getWindowModel()->getLabel(), u"Part");
    link->clickHandler(command(0));
    drainQueue();
    EXPECT_EQ(panel->getCurrentObject().getAddress(), part.get());
    EXPECT_TRUE(panel->getBackButton()->isEnabled());
}

TEST_F(PropertyPanelTest, ScrollingMovesTheRowsUpToTheLastOne)
{
    quarn::core::RefPtr<Gadget> gadget = new Gadget;
    panel->setObject(Value(gadget.get()), false);
    auto* sizer = dynamic_cast<BoxSizer*>(panel->getClientWindow()->getSizer());
    ASSERT_NE(sizer, nullptr);
    // Rows are laid out downwards, so the extent is negative. With an extent of -600 and a view of
    // 380, for example, 220 stay hidden, which is the farthest the rows may move.
    const float overflow = -sizer->getExtent() - panel->viewHeight();
    // If the rows fitted into the view, both scroll positions would give offset 0 and the checks
    // below would prove nothing.
    ASSERT_GT(overflow, 0.0f);
    ScrollEvent event;
    // The position is a fraction of the overflow, not a distance: 1 brings the last row into view,
    // 0 returns to the top.
    event.setPosition(1.0f);
    panel->scrollingHandler(event);
    EXPECT_FLOAT_EQ(sizer->getOffset(), overflow);
    event.setPosition(0.0f);
    panel->scrollingHandler(event);
    EXPECT_FLOAT_EQ(sizer->getOffset(), 0.0f);
}

} // namespace
} // namespace quarn::gui
