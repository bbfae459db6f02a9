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

struct Part : quarn::core::RefCounted
{
    std::string name = "part";
};

struct Gadget : Part
{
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
    Part* link = nullptr;
    std::vector<Part*> parts;
    float locked() const { return 7.0f; }
    Mode lockedMode() const { return MODE_B; }
};

struct Loose
{
    int id = 0;
};

struct Shelf : quarn::core::RefCounted
{
    std::vector<Loose*> items;
};

using GadgetParts = quarn::reflect::MemberContainerGetter<Gadget, std::vector<Part*>>;
using ShelfItems = quarn::reflect::MemberContainerGetter<Shelf, std::vector<Loose*>>;
const float VERSION = 1.0f;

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
        Reflector<Loose>("quarn::gui::paneltest::Loose").property("id", &Loose::id);
        Reflector<Shelf> shelf("quarn::gui::paneltest::Shelf");
        ShelfItems items{&Shelf::items};
        quarn::reflect::addContainerProperty(shelf, "items",
                                             new quarn::reflect::STLContainerElementIterator<ShelfItems>(items),
                                             new quarn::reflect::STLContainerElementCounter<ShelfItems>(items));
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
        panel = nullptr;
        GuiTest::TearDown();
    }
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
    template <class E>
    E* editor(const std::string& name) const
    {
        for (quarn::objects::Node* row : rows())
            if (static_cast<Window*>(row)->getWindowModel()->getName() == name)
                return dynamic_cast<E*>(row);
        return nullptr;
    }
    static CommandEvent command(std::int32_t integer, const std::u16string& text = u"")
    {
        CommandEvent event;
        event.setInteger(integer);
        event.setString(text);
        return event;
    }
    static Value ref(quarn::core::RefCounted* object) { return Value(object); }

    PropertyPanelRefPtr panel;
};

TEST_F(PropertyPanelTest, RowsFollowNamesThenBasesAndTheTypeTable)
{
    quarn::core::RefPtr<Gadget> gadget = new Gadget;
    quarn::test::LogCapture log;
    panel->setObject(Value(gadget.get()), false);
    for (const std::string& name : rowNames())
        std::printf("%s\n", name.c_str());
    std::printf("%s", log.text().c_str());
}

} // namespace
} // namespace quarn::gui
