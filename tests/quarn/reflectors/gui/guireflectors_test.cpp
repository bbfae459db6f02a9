/*
 * Checks what the GUI toolkit exposes through reflection, starting at the type registry and going
 * down to members, constructors and live objects. The first tests look at registrations alone: a
 * table of names that must exist, an exact list of the manager's methods, and the number of
 * constructors on event types. The later ones change a window and a window model through their
 * properties and confirm the effect with the plain C++ getters. The table allows extra members,
 * whereas the manager's list does not.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quarn/modules/gui/view/window.h"
#include "quarn/modules/gui/model/windowmodel.h"
#include "quarn/reflect/containerannotation.h"
#include "quarn/reflect/elementaccessors.h"
#include "quarn/reflect/property.h"
#include "quarn/reflect/type.h"
#include "quarn/reflect/value.h"
#include "quarn/reflect/typeregistry.h"

namespace {

using quarn::reflect::TypeRegistry;

TEST(GuiReflectorsTest, TheToolkitsNamesAreRegistered)
{
    // One row for each type, with a selection of its members. They are looked up among the type's
    // own entries, so a name belongs in the row of the class that registers it: checked is listed
    // under CheckBox and text under StaticText.
    struct Case
    {
        const char* type;
        std::vector<const char*> properties;
        std::vector<const char*> methods;
    };
    // A row with two empty lists, such as the one for Slider, checks that the type's name is
    // registered and nothing more.
    const Case cases[] = {
        {"quarn::gui::Event", {"widgetPath", "eventType"}, {}},
        {"quarn::gui::CommandEvent", {"string", "integer"}, {}},
        {"quarn::gui::MouseEvent", {"x", "y"}, {}},
        {"quarn::gui::WindowModel", {"parent", "width", "minHeight", "maxWidth", "x", "name", "label", "children"},
         {"setPosition", "setSize", "setMinSize", "setMaxSize"}},
        {"quarn::gui::FrameModel", {"style", "titleBarHeight"}, {}},
        {"quarn::gui::GuiManager", {}, {"defaultFillColor", "setDefaultFillColor", "createCallAction"}},
        {"quarn::gui::Sizer", {}, {"layout"}},
        {"quarn::gui::BoxSizer", {"layoutType", "offset", "spacing"}, {}},
        {"quarn::gui::WindowRectangle", {"width", "vertices", "textureCoordinates", "borderWidth", "fillColor"}, {}},
        {"quarn::gui::Window", {"dragable", "windowModel", "sizer", "enabled", "texture"},
         {"getWidgetPath", "bind", "unbind", "createWindow", "createWindowWidthStyle", "createButton",
          "createButtonWidthStyle"}},
        {"quarn::gui::Button", {"unpressedTexture", "mouseOverTexture", "pressedTexture"}, {"setTextures"}},
        {"quarn::gui::CheckBox", {"checked"}, {}},
        {"quarn::gui::Frame", {"clientWindow"}, {"closeButtonHandler"}},
        {"quarn::gui::GuiText", {"scaleFactor", "clippingPositionX", "clippingHeight"}, {}},
        {"quarn::gui::StaticText", {"text"}, {}},
        {"quarn::gui::Slider", {}, {}},
        {"quarn::gui::ScrollBar", {}, {"buttonUpHandler", "buttonDownHandler"}},
        {"quarn::gui::ScrolledWindow", {}, {"verticalScrollingHandler", "horizontalScrollingHandler"}},
        {"quarn::gui::TextEdit", {"text", "cursorIndex", "multiline", "readOnly"},
         {"verticalScrollingHandler", "horizontalScrollingHandler"}},
        {"quarn::gui::Choice", {}, {"addChoice"}},
        {"quarn::gui::ChoiceSelectionWindow", {}, {"verticalScrollingHandler"}},
        {"quarn::gui::Menu", {}, {"addMenuItem", "menuButtonClicked"}},
        {"quarn::gui::MenuBar", {}, {"addMenu", "menuButtonClicked"}},
        {"quarn::gui::MenuItem", {}, {}},
    };
    for (const Case& c : cases) {
        quarn::reflect::Type* type = TypeRegistry::instance().getTypeByName(c.type);
        // A missing type ends the test here, because the lookups below would go through a null
        // pointer. A missing member is merely recorded, so one run reports all the gaps of the
        // types it reaches.
        ASSERT_NE(type, nullptr) << c.type;
        for (const char* property : c.properties)
            EXPECT_NE(type->findOwnProperty(property), nullptr) << c.type << "." << property;
        for (const char* method : c.methods)
            EXPECT_NE(type->findOwnMethod(method), nullptr) << c.type << "." << method;
    }
    // Enumerations have no properties or methods to compare, so they are kept out of the table and
    // looked up by name.
    for (const char* enumeration : {"quarn::gui::BoxSizer::LayoutType", "quarn::gui::WindowRectangle::Style"})
        EXPECT_NE(TypeRegistry::instance().getTypeByName(enumeration), nullptr) << enumeration;
}

// Scripts reach the manager through its properties and these methods only:
// activation and the camera are set up by the game's own code.
TEST(GuiReflectorsTest, TheManagerOffersExactlyItsScriptMethods)
{
    quarn::reflect::Type* type = TypeRegistry::instance().getTypeByName("quarn::gui::GuiManager");
    ASSERT_NE(type, nullptr);
    std::vector<std::string> names;
    // Each entry pairs a method's name with its details; the name is enough for the comparison.
    for (const auto& entry : type->methods())
        names.push_back(entry.first);
    // Vectors are compared element by element, so order matters as well as content. The names
    // stand in alphabetical order, and a method added to the manager's registration needs its line
    // at the matching place here.
    const std::vector<std::string> expected = {
        "childZOffset", "createCallAction", "defaultBorderColor", "defaultBorderWidth", "defaultEditFillColor",
        "defaultFillColor", "defaultFont", "defaultHighlightColor", "defaultInUseColor", "defaultTextColor",
        "instance", "propertyLabelFont", "setChildZOffset", "setDefaultBorderColor", "setDefaultBorderWidth",
        "setDefaultEditFillColor", "setDefaultFillColor", "setDefaultFont", "setDefaultHighlightColor",
        "setDefaultInUseColor", "setDefaultTextColor", "setMousePosition", "setPropertyLabelFont"};
    EXPECT_EQ(names, expected);
}

// Scripts make plain and mouse events; command events come from widgets.
TEST(GuiReflectorsTest, OnlyPlainAndMouseEventsHaveAScriptConstructor)
{
    // Exactly one is expected, so registering a second constructor, for example one that copies,
    // fails just as a missing one does.
    for (const char* name : {"quarn::gui::Event", "quarn::gui::MouseEvent"})
        EXPECT_EQ(TypeRegistry::instance().getTypeByName(name)->constructors().size(), 1u) << name;
    // The type itself stays registered, so scripts can still read the string and integer of a
    // command event they are handed.
    EXPECT_TRUE(TypeRegistry::instance().getTypeByName("quarn::gui::CommandEvent")->constructors().empty());
}

} // namespace

namespace {

// Scripts switch windows them through the properties.
TEST(GuiReflectorsTest, ScriptsDisableWindowsThroughTheProperty)
{
    quarn::reflect::Type* type = TypeRegistry::instance().getTypeByName("quarn::gui::Window");
    ASSERT_NE(type, nullptr);
    // The counted pointer owns the window for the whole test. The raw pointer and the Value made
    // from it below are views that must not outlive it.
    quarn::core::RefPtr<quarn::gui::Window> keep = new quarn::gui::Window;
    quarn::gui::Window* made = keep.get();
    const quarn::reflect::Value window(made);
    quarn::reflect::Property* enabled = type->findOwnProperty("enabled");
    ASSERT_NE(enabled, nullptr);
    // The property has to reach the window's own setter: the check that follows asks the window
    // and not the property, so a value stored elsewhere would not pass.
    enabled->setValue(window, quarn::reflect::Value(false));
    EXPECT_FALSE(made->isEnabled());
}

} // namespace

namespace {

// Adding through the container property runs the model's addChild, so the
// parent is set; clearing leaves the children without one.
TEST(GuiReflectorsTest, ModelChildrenChangeThroughTheContainerProperty)
{
    quarn::reflect::Type* type = TypeRegistry::instance().getTypeByName("quarn::gui::WindowModel");
    ASSERT_NE(type, nullptr);
    quarn::reflect::Property* children = type->findOwnProperty("children");
    ASSERT_NE(children, nullptr);
    // The container is reached through the property's annotation set. It is null for a property
    // without such an annotation, hence the guard below.
    auto* container = children->annotationSet().containerAnnotation();
    ASSERT_NE(container, nullptr);
    // Both models are held here and not just by each other. The child must survive being removed
    // from the parent, because its parent pointer is read after the clear.
    quarn::gui::WindowModelRefPtr parent = new quarn::gui::WindowModel, child = new quarn::gui::WindowModel;
    const quarn::reflect::Value owner(parent.get());
    container->elementAdder()->add(owner, quarn::reflect::Value(child.get()));
    EXPECT_EQ(container->elementCounter()->count(owner), 1u);
    // The count alone would also be right if the child had been put straight into the list; the
    // parent pointer shows that the model's own method ran.
    EXPECT_EQ(child->getParent(), parent.get());
    container->elementRemover()->clear(owner);
    // A child that kept its parent pointer could go on using the parent after that was destroyed,
    // so clearing has to reset each link and not just empty the list.
    EXPECT_EQ(child->getParent(), nullptr);
    EXPECT_TRUE(parent->getChildren().empty());
}

} // namespace
