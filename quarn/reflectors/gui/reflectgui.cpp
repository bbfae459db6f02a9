/*
 * Describes the GUI module's classes to the reflection system, so that scripts and files can find
 * their types, constructors, properties and methods by name. A Reflector takes the registered
 * name, and the calls chained on it add one entry each to that type. The order of registration
 * carries meaning: a base goes in before the classes that name it, so the core step with events,
 * models, manager, input and the sizer base runs ahead of the view step with the widgets. The
 * small accessor classes at the top let generic container code work on a window model's children,
 * and a throwing destructor guards the manager. The strings are lookup keys, so renaming one
 * breaks whoever asks for the old name.
 */
#include <stdexcept>
#include <string>

#include "quarn/logic/action.h"
#include "quarn/modules/gui/event.h"
#include "quarn/modules/gui/guimanager.h"
#include "quarn/modules/gui/input/guiinputcontroller.h"
#include "quarn/modules/gui/input/windowintersector.h"
#include "quarn/modules/gui/model/framemodel.h"
#include "quarn/modules/gui/model/windowmodel.h"
#include "quarn/modules/gui/sizer.h"
#include "quarn/modules/gui/propertypanel/choicedataeditors.h"
#include "quarn/modules/gui/propertypanel/componentdataeditors.h"
#include "quarn/modules/gui/propertypanel/linkdataeditor.h"
#include "quarn/modules/gui/propertypanel/propertypanel.h"
#include "quarn/modules/gui/propertypanel/stringdataeditor.h"
#include "quarn/modules/gui/view/boxsizer.h"
#include "quarn/modules/gui/view/button.h"
#include "quarn/modules/gui/view/checkbox.h"
#include "quarn/modules/gui/view/choice.h"
#include "quarn/modules/gui/view/choiceselectionwindow.h"
#include "quarn/modules/gui/view/frame.h"
#include "quarn/modules/gui/view/guitext.h"
#include "quarn/modules/gui/view/menu.h"
#include "quarn/modules/gui/view/menubar.h"
#include "quarn/modules/gui/view/scrollbar.h"
#include "quarn/modules/gui/view/scrolledwindow.h"
#include "quarn/modules/gui/view/slider.h"
#include "quarn/modules/gui/view/statictext.h"
#include "quarn/modules/gui/view/textedit.h"
#include "quarn/modules/gui/view/window.h"
#include "quarn/modules/gui/view/windowrectangle.h"
#include "quarn/objects/node.h"
#include "quarn/reflect/containerproperty.h"
#include "quarn/reflect/elementaccessors.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflect/typedestructor.h"
#include "quarn/reflect/typeof.h"
#include "quarn/reflect/registercontainertype.h"
#include "quarn/reflectors/gui/guireflectors.h"
#include "quarn/visuals/text.h"

namespace quarn::guireflectors {

using quarn::reflect::Reflector;
using namespace quarn::gui;

namespace {

using quarn::reflect::Value;

// Unwraps the model that the four child accessors below work on. The pointer is dereferenced
// without a check, so the owner must hold a WindowModel that is still alive.
WindowModel& modelOf(const Value& owner) { return *owner.getPointer<WindowModel>(); }

// The model's children as scripts see them: adding, removing and clearing
// go through the model, which keeps the parents right.
class ModelChildCounter : public quarn::reflect::ElementCounter
{
public:
    // The size is read from the model at each call, so the count follows children added or removed
    // in between.
    unsigned count(const Value& owner) const override { return unsigned(modelOf(owner).getChildren().size()); }
    bool empty(const Value& owner) const override { return count(owner) == 0; }
};

// Walks the children by index. It holds no reference to a model: the owner is passed to each call,
// and the same one must be passed throughout a walk or the index loses its meaning.
class ModelChildIterator : public quarn::reflect::ElementIterator
{
public:
    // The index moves on after the read and is not checked, so hasNext must have returned true
    // first. With two children the calls read index 0 and then 1, which leaves the position at 2.
    // The element is handed out as a plain pointer taken from the model's own smart pointer.
    Value next(const Value& owner) override { return Value(modelOf(owner).getChildren()[m_position++].get()); }
    // Compares with the present size, so a child appended during a walk is still reached. Removing
    // the child just returned is different: if the later ones move down a place, the next call
    // skips one of them.
    bool hasNext(const Value& owner) override { return m_position < modelOf(owner).getChildren().size(); }
    // Has to agree with what next boxes, which is a pointer to the model and not the smart pointer
    // in the list.
    quarn::reflect::Type* type() const override { return quarn::reflect::typeOf<WindowModel*>(); }
    // A clone starts at the first child again; the position reached here is deliberately not
    // carried over. That lets one registered iterator serve as the pattern for separate walks.
    quarn::reflect::ElementIterator* clone() const override { return new ModelChildIterator; }

private:
    std::size_t m_position = 0;
};

class ModelChildAdder : public quarn::reflect::ElementAdder
{
public:
    void add(const Value& owner, const Value& element) const override
    {
        // The element is unwrapped as a plain pointer, so the value passed in must hold a
        // WindowModel. Going through addChild rather than the list is what gives the child its
        // parent.
        modelOf(owner).addChild(element.getPointer<WindowModel>());
    }
};

// Covers both ways of taking children out: a single one by its pointer, or the whole list at once.
class ModelChildRemover : public quarn::reflect::ElementRemover
{
public:
    void remove(const Value& owner, const Value& element) const override
    {
        modelOf(owner).removeChild(element.getPointer<WindowModel>());
    }
    void clear(const Value& owner) const override { modelOf(owner).removeAllChildren(); }
};

// The one GUI manager lives as long as the program: scripts may not delete it.
class InaccessibleDestructor : public quarn::reflect::TypeDestructor
{
public:
    // The name is kept for the error text alone, so it should be the registered name that a script
    // author would recognise.
    explicit InaccessibleDestructor(std::string className) : m_className(std::move(className)) {}
    void destroy(const Value&) const override
    {
        // Thrown before anything is touched, so the object is intact when the caller handles the
        // error. For the manager the text reads: Destructor of type 'quarn::gui::GuiManager' is
        // inaccessible!
        throw std::runtime_error("Destructor of type '" + m_className + "' is inaccessible!");
    }

private:
    std::string m_className;
};

// Bases go before the classes derived from them.
void reflectEvents()
{
    // The default constructor and the two setters let a script build an event itself and fill in
    // the path and the type afterwards. The three event classes below inherit both properties
    // through their base entry.
    Reflector<Event>("quarn::gui::Event")
        .constructor<>()
        .property("widgetPath", &Event::getWidgetPath, &Event::setWidgetPath)
        .property("eventType", &Event::getEventType, &Event::setEventType)
        .refPtr();
    // Only widgets make command events; scripts read them.
    Reflector<CommandEvent>("quarn::gui::CommandEvent")
        .base<Event>()
        .property("string", &CommandEvent::getString, &CommandEvent::setString)
        .property("integer", &CommandEvent::getInteger, &CommandEvent::setInteger)
        .refPtr();
    // Unlike command events, these can be made through reflection: the constructor takes no
    // arguments, and the position is set afterwards through x and y.
    Reflector<MouseEvent>("quarn::gui::MouseEvent")
        .base<Event>()
        .constructor<>()
        .property("x", &MouseEvent::getX, &MouseEvent::setX)
        .property("y", &MouseEvent::getY, &MouseEvent::setY)
        .refPtr();
    // Adds no members of its own. The entry gives the type a name and a base, so a close event can
    // be recognised and still be read as an Event.
    Reflector<CloseEvent>("quarn::gui::CloseEvent").base<Event>().refPtr();
}

void reflectModels()
{
    // Kept in a named variable because addContainerProperty needs the reflector itself, which a
    // single chain on a temporary would not offer.
    Reflector<WindowModel> reflector("quarn::gui::WindowModel");
    // The parent has a getter and no setter, so reflection cannot move a model by assigning its
    // parent. A move goes through the children property, where the model updates both sides.
    // Width, height, position and the limits can be set one at a time as properties or in pairs
    // through the methods at the end.
    reflector.constructor<>()
        .property("parent", &WindowModel::getParent)
        .property("width", &WindowModel::getWidth, &WindowModel::setWidth)
        .property("height", &WindowModel::getHeight, &WindowModel::setHeight)
        .property("minWidth", &WindowModel::getMinWidth, &WindowModel::setMinWidth)
        .property("minHeight", &WindowModel::getMinHeight, &WindowModel::setMinHeight)
        .property("maxWidth", &WindowModel::getMaxWidth, &WindowModel::setMaxWidth)
        .property("maxHeight", &WindowModel::getMaxHeight, &WindowModel::setMaxHeight)
        .property("x", &WindowModel::getX, &WindowModel::setX)
        .property("y", &WindowModel::getY, &WindowModel::setY)
        .property("name", &WindowModel::getName, &WindowModel::setName)
        .property("label", &WindowModel::getLabel, &WindowModel::setLabel)
        .method("setPosition", &WindowModel::setPosition)
        .method("setSize", &WindowModel::setSize)
        .method("setMinSize", &WindowModel::setMinSize)
        .method("setMaxSize", &WindowModel::setMaxSize);
    // Joins the four accessors into one property called children, in the order iterator, counter,
    // adder, remover. They are created with new and no pointer to them is kept here, so this
    // function has no means of freeing them later.
    quarn::reflect::addContainerProperty(reflector, "children", new ModelChildIterator, new ModelChildCounter,
                                         new ModelChildAdder, new ModelChildRemover);
    // Finishes WindowModel before FrameModel names it as its base.
    reflector.refPtr();
    Reflector<FrameModel>("quarn::gui::FrameModel")
        .base<WindowModel>()
        .constructor<>()
        .property("style", &FrameModel::getStyle, &FrameModel::setStyle)
        .property("titleBarHeight", &FrameModel::getTitleBarHeight, &FrameModel::setTitleBarHeight)
        .refPtr();
}

void reflectManager()
{
    using quarn::graphics::Color;
    // No constructor is registered, so a script gets the manager through the instance method. The
    // defaults for colours, border width, offset and fonts are pairs of methods, which a script
    // has to call, while the scene, cursor and mouse state are properties, which it can assign.
    // The chain ends by asking for the type, because the destructor is replaced on the type and
    // not on the reflector. There is no refPtr entry here, unlike the models and most widgets.
    Reflector<GuiManager>("quarn::gui::GuiManager")
        .base<quarn::logic::message::MessageTopicSubscriber>()
        .method("instance", &GuiManager::getInstance)
        .property("active", &GuiManager::isActive, &GuiManager::setActive)
        .property("guiScene", &GuiManager::getGuiScene, &GuiManager::setGuiScene)
        .property("guiCamera", &GuiManager::getGuiCamera, &GuiManager::setGuiCamera)
        .property("cursor", &GuiManager::getCursor, &GuiManager::setCursor)
        .property("gameNode", &GuiManager::getGameNode, &GuiManager::setGameNode)
        .property("gameCamera", &GuiManager::getGameCamera, &GuiManager::setGameCamera)
        .property("leftMouseButton", &GuiManager::getLeftMouseButton, &GuiManager::setLeftMouseButton)
        .property("middleMouseButton", &GuiManager::getMiddleMouseButton, &GuiManager::setMiddleMouseButton)
        .property("rightMouseButton", &GuiManager::getRightMouseButton, &GuiManager::setRightMouseButton)
        .property("lastIntersectedWindow", &GuiManager::getLastIntersectedWindow,
                  &GuiManager::setLastIntersectedWindow)
        .property("lastIntersectedWindowIntersection", &GuiManager::getLastIntersectedWindowIntersection,
                  &GuiManager::setLastIntersectedWindowIntersection)
        .method("setMousePosition", &GuiManager::setMousePosition)
        .method("defaultBorderColor", &GuiManager::defaultBorderColor)
        .method("setDefaultBorderColor", &GuiManager::setDefaultBorderColor)
        .method("defaultFillColor", &GuiManager::defaultFillColor)
        .method("setDefaultFillColor", &GuiManager::setDefaultFillColor)
        .method("defaultEditFillColor", &GuiManager::defaultEditFillColor)
        .method("setDefaultEditFillColor", &GuiManager::setDefaultEditFillColor)
        .method("defaultHighlightColor", &GuiManager::defaultHighlightColor)
        .method("setDefaultHighlightColor", &GuiManager::setDefaultHighlightColor)
        .method("defaultInUseColor", &GuiManager::defaultInUseColor)
        .method("setDefaultInUseColor", &GuiManager::setDefaultInUseColor)
        .method("defaultTextColor", &GuiManager::defaultTextColor)
        .method("setDefaultTextColor", &GuiManager::setDefaultTextColor)
        .method("defaultBorderWidth", &GuiManager::defaultBorderWidth)
        .method("setDefaultBorderWidth", &GuiManager::setDefaultBorderWidth)
        .method("childZOffset", &GuiManager::childZOffset)
        .method("setChildZOffset", &GuiManager::setChildZOffset)
        .method("defaultFont", &GuiManager::defaultFont)
        .method("setDefaultFont", &GuiManager::setDefaultFont)
        .method("propertyLabelFont", &GuiManager::propertyLabelFont)
        .method("setPropertyLabelFont", &GuiManager::setPropertyLabelFont)
        .method("createCallAction", &GuiManager::createCallAction)
        .type()
        ->setDestructor(new InaccessibleDestructor("quarn::gui::GuiManager"));
}

void reflectInput()
{
    // Has two bases, so a value of this type can be passed both where a counted object is wanted
    // and where a message subscriber is. The manager is a property and not a constructor argument,
    // so a controller made through reflection should be given its manager before it is used.
    Reflector<GuiInputController>("quarn::gui::GuiInputController")
        .base<quarn::core::RefCounted>()
        .base<quarn::logic::message::MessageTopicSubscriber>()
        .constructor<>()
        .property("guiManager", &GuiInputController::getGuiManager, &GuiInputController::setGuiManager)
        .refPtr();
    // The one constructor needs a ray, so an intersector cannot be made empty and aimed later. The
    // list in braces names the arguments in order.
    Reflector<WindowIntersector>("quarn::gui::WindowIntersector")
        .base<quarn::scene::Intersector>()
        .constructor<const quarn::math::Ray&>({"ray"});
}

void reflectSizers()
{
    // Only its subclasses are made.
    Reflector<Sizer>("quarn::gui::Sizer")
        .base<quarn::core::RefCounted>()
        .property("window", &Sizer::getWindow, &Sizer::setWindow)
        .method("layout", &Sizer::layout)
        .refPtr();
}

} // namespace

// Registers what the view step builds on. The models and events run in an order that puts their
// own bases first, and the sizer base must be in place before BoxSizer names it. The property test
// object goes here because it derives from no window class; the frame that shows it has to wait
// for the view step.
void reflectGuiCore()
{
    reflectEvents();
    reflectModels();
    reflectManager();
    reflectInput();
    reflectSizers();
    reflectPropertyTest();
}

// Registers the visible classes from the general to the special. Window precedes the widgets,
// Button precedes MenuItem, ScrolledWindow precedes PropertyPanel, and DataEditor precedes the
// editors for single kinds of value. A new widget belongs somewhere after its base, and before the
// first class that derives from it.
void reflectGuiView()
{
    using quarn::graphics::Texture;
    Reflector<BoxSizer> boxSizer("quarn::gui::BoxSizer");
    // Two ways to make one: with no arguments, or with the layout direction given at once. The
    // direction can also be changed later through the property.
    boxSizer.base<Sizer>().constructor<>().constructor<BoxSizer::LayoutType>({"layoutType"});
    // Gives the direction names that scripts and editors can show in place of numbers. The
    // enumeration goes in before the property that uses it.
    boxSizer.enumeration<BoxSizer::LayoutType>("quarn::gui::BoxSizer::LayoutType",
                                               {{"VERTICAL", BoxSizer::VERTICAL}, {"HORIZONTAL", BoxSizer::HORIZONTAL}});
    // The extent is read-only, whereas direction, offset and spacing can be set. Proportions are
    // added by a method call and have no property, so this entry offers no way to read them back.
    boxSizer.property("layoutType", &BoxSizer::getLayoutType, &BoxSizer::setLayoutType)
        .property("offset", &BoxSizer::getOffset, &BoxSizer::setOffset)
        .property("spacing", &BoxSizer::getSpacing, &BoxSizer::setSpacing)
        .property("extent", &BoxSizer::getExtent)
        .method("addProportion", &BoxSizer::addProportion)
        .refPtr();

    Reflector<WindowRectangle> rectangle("quarn::gui::WindowRectangle");
    // The constructors grow by one step each: nothing, then a size, then a size with a border
    // style. Scripts may stop at the one they need.
    rectangle.base<quarn::objects::Visual>()
        .constructor<>()
        .constructor<float, float>({"width", "height"})
        .constructor<float, float, WindowRectangle::Style>({"width", "height", "style"});
    rectangle.enumeration<WindowRectangle::Style>(
        "quarn::gui::WindowRectangle::Style",
        {{"NORMAL_BORDER", WindowRectangle::NORMAL_BORDER}, {"NO_BORDER", WindowRectangle::NO_BORDER}});
    // A container type needs an entry of its own, since a Reflector entry describes a class by its
    // members and not by its elements. It is made before the rectangle's properties are added.
    quarn::reflect::registerContainerType<WindowRectangle::VectorList>("quarn::gui::WindowRectangle::VectorList");
    // Both vertices and texture coordinates can be replaced as whole lists. Each is set by its own
    // call, so a script that changes one has to keep the other in step itself.
    rectangle.property("width", &WindowRectangle::getWidth, &WindowRectangle::setWidth)
        .property("height", &WindowRectangle::getHeight, &WindowRectangle::setHeight)
        .property("vertices", &WindowRectangle::getVertices, &WindowRectangle::setVertices)
        .property("textureCoordinates", &WindowRectangle::getTextureCoordinates,
                  &WindowRectangle::setTextureCoordinates)
        .property("borderWidth", &WindowRectangle::getBorderWidth, &WindowRectangle::setBorderWidth)
        .property("borderColor", &WindowRectangle::getBorderColor, &WindowRectangle::setBorderColor)
        .property("fillColor", &WindowRectangle::getFillColor, &WindowRectangle::setFillColor)
        .refPtr();

    // The base for nearly all the entries that follow, which therefore repeat none of its
    // properties. Whether a window can be dragged is readable but not settable here. The bind and
    // unbind methods let scripts attach handlers, and the create methods make child widgets from a
    // script. The spelling of createWindowWidthStyle and createButtonWidthStyle is part of the
    // lookup name, so callers must use it exactly.
    Reflector<Window>("quarn::gui::Window")
        .base<quarn::objects::Node>()
        .constructor<>()
        .constructor<Window::Style>({"style"})
        .property("dragable", &Window::isDragable)
        .property("windowModel", &Window::getWindowModel, &Window::setWindowModel)
        .property("sizer", &Window::getSizer, &Window::setSizer)
        .property("enabled", &Window::isEnabled, &Window::setEnabled)
        .property("texture", &Window::getTexture, &Window::setTexture)
        .method("getWidgetPath", &Window::getWidgetPath)
        .method("bind", &Window::bind)
        .method("unbind", &Window::unbind)
        .method("createWindow", &Window::createWindow)
        .method("createWindowWidthStyle", &Window::createWindowWidthStyle)
        .method("createButton", &Window::createButton)
        .method("createButtonWidthStyle", &Window::createButtonWidthStyle)
        .refPtr();

    // The three state textures can be set one by one or together through setTextures. This entry
    // must stay above MenuItem, which names Button as its base.
    Reflector<Button>("quarn::gui::Button")
        .base<Window>()
        .constructor<>()
        .constructor<Window::Style>({"style"})
        .property("unpressedTexture", &Button::getUnpressedTexture, &Button::setUnpressedTexture)
        .property("mouseOverTexture", &Button::getMouseOverTexture, &Button::setMouseOverTexture)
        .property("pressedTexture", &Button::getPressedTexture, &Button::setPressedTexture)
        .method("setTextures", &Button::setTextures)
        .refPtr();
    Reflector<CheckBox>("quarn::gui::CheckBox")
        .base<Window>()
        .constructor<>()
        .property("checked", &CheckBox::isChecked, &CheckBox::setChecked)
        .refPtr();
    // Entries are added through a method and there is no property for the list, so reflection can
    // extend the choices but not enumerate them.
    Reflector<Choice>("quarn::gui::Choice")
        .base<Window>()
        .constructor<>()
        .method("addChoice", &Choice::addChoice)
        .refPtr();
    // Just the scroll handler is entered, so that it can be found by name. No constructor is
    // given, so scripts cannot create this window by its type.
    Reflector<ChoiceSelectionWindow>("quarn::gui::ChoiceSelectionWindow")
        .method("verticalScrollingHandler", &ChoiceSelectionWindow::verticalScrollingHandler);
    // The client window is read-only: a script fetches it and puts content inside, but cannot
    // exchange it. The close handler is listed so that it can be called by name. TestPanel later
    // builds on this entry.
    Reflector<Frame>("quarn::gui::Frame")
        .base<Window>()
        .constructor<>()
        .property("clientWindow", &Frame::getClientWindow)
        .method("closeButtonHandler", &Frame::closeButtonHandler)
        .refPtr();
    // Derives from the text visual and not from Window, so it has no window model, sizer or
    // enabled state. The clipping rectangle is spread over four properties; a script that changes
    // several passes through the values in between.
    Reflector<GuiText>("quarn::gui::GuiText")
        .base<quarn::visuals::Text>()
        .constructor<>()
        .property("scaleFactor", &GuiText::getScaleFactor, &GuiText::setScaleFactor)
        .property("clippingPositionX", &GuiText::getClippingPositionX, &GuiText::setClippingPositionX)
        .property("clippingPositionY", &GuiText::getClippingPositionY, &GuiText::setClippingPositionY)
        .property("clippingWidth", &GuiText::getClippingWidth, &GuiText::setClippingWidth)
        .property("clippingHeight", &GuiText::getClippingHeight, &GuiText::setClippingHeight)
        .refPtr();
    // The third constructor adds a name before the style, so the style is the first argument in
    // one form and the second in another. The click handler is an entry because it is reached by
    // name.
    Reflector<Menu>("quarn::gui::Menu")
        .base<Window>()
        .constructor<>()
        .constructor<Window::Style>({"style"})
        .constructor<std::string, Window::Style>({"name", "style"})
        .method("addMenuItem", &Menu::addMenuItem)
        .method("menuButtonClicked", &Menu::menuButtonClicked)
        .refPtr();
    Reflector<MenuBar>("quarn::gui::MenuBar")
        .base<Window>()
        .constructor<>()
        .constructor<Window::Style>({"style"})
        .method("addMenu", &MenuBar::addMenu)
        .method("menuButtonClicked", &MenuBar::menuButtonClicked)
        .refPtr();
    // Adds a constructor and nothing else; textures and the rest come from Button and Window.
    Reflector<MenuItem>("quarn::gui::MenuItem").base<Button>().constructor<>().refPtr();
    // Has no constructor entry, so a slider is made in C++ and merely recognised here as a Window.
    Reflector<Slider>("quarn::gui::Slider").base<Window>().refPtr();
    // Scroll events travel boxed by value and are not looked up by name.
    Reflector<ScrollBar>("quarn::gui::ScrollBar")
        .base<Window>()
        .constructor<>()
        .method("buttonUpHandler", &ScrollBar::buttonUpHandler)
        .method("buttonDownHandler", &ScrollBar::buttonDownHandler)
        .refPtr();
    Reflector<ScrolledWindow>("quarn::gui::ScrolledWindow")
        .base<Window>()
        .constructor<>()
        .method("verticalScrollingHandler", &ScrolledWindow::verticalScrollingHandler)
        .method("horizontalScrollingHandler", &ScrolledWindow::horizontalScrollingHandler)
        .refPtr();
    // Its base is Window and not ScrolledWindow, so it inherits no scroll handlers and has to list
    // both itself.
    Reflector<TextEdit>("quarn::gui::TextEdit")
        .base<Window>()
        .constructor<>()
        .property("text", &TextEdit::getText, &TextEdit::setText)
        .property("cursorIndex", &TextEdit::getCursorIndex, &TextEdit::setCursorIndex)
        .property("multiline", &TextEdit::isMultiline, &TextEdit::setMultiline)
        .property("readOnly", &TextEdit::isReadOnly, &TextEdit::setReadOnly)
        .method("verticalScrollingHandler", &TextEdit::verticalScrollingHandler)
        .method("horizontalScrollingHandler", &TextEdit::horizontalScrollingHandler)
        .refPtr();
    Reflector<StaticText>("quarn::gui::StaticText")
        .base<Window>()
        .property("text", &StaticText::getText, &StaticText::setText)
        .refPtr();
    // Inherits the vertical and horizontal scroll handlers from ScrolledWindow and adds a third
    // under a different name, so none of the inherited names is hidden.
    Reflector<PropertyPanel>("quarn::gui::PropertyPanel")
        .base<ScrolledWindow>()
        .method("backHandler", &PropertyPanel::backHandler)
        .method("forwardHandler", &PropertyPanel::forwardHandler)
        .method("scrollingHandler", &PropertyPanel::scrollingHandler)
        .refPtr();
    // The float and int editors are reached through the string editor's
    // handlers, which are virtual.
    Reflector<DataEditor>("quarn::gui::DataEditor").base<Window>().refPtr();
    // This and the editors below give a base and their handlers, with no constructor, so scripts
    // do not create them by type. A new editor with its own handler needs such an entry, or the
    // handler cannot be found by name.
    Reflector<BoolDataEditor>("quarn::gui::BoolDataEditor")
        .base<DataEditor>()
        .method("checkBoxHandler", &BoolDataEditor::checkBoxHandler);
    Reflector<ColorDataEditor>("quarn::gui::ColorDataEditor")
        .base<DataEditor>()
        .method("sliderHandler", &ColorDataEditor::sliderHandler);
    Reflector<ContainerDataEditor>("quarn::gui::ContainerDataEditor")
        .base<DataEditor>()
        .method("choiceHandler", &ContainerDataEditor::choiceHandler);
    Reflector<EnumDataEditor>("quarn::gui::EnumDataEditor")
        .base<DataEditor>()
        .method("choiceHandler", &EnumDataEditor::choiceHandler);
    // Has three separate handlers because it deals with three separate actions: following the
    // link, creating an object and deleting it.
    Reflector<LinkDataEditor>("quarn::gui::LinkDataEditor")
        .base<DataEditor>()
        .method("clickHandler", &LinkDataEditor::clickHandler)
        .method("createButtonHandler", &LinkDataEditor::createButtonHandler)
        .method("deleteButtonHandler", &LinkDataEditor::deleteButtonHandler);
    Reflector<QuaternionDataEditor>("quarn::gui::QuaternionDataEditor")
        .base<DataEditor>()
        .method("textHandler", &QuaternionDataEditor::textHandler)
        .method("textEnterHandler", &QuaternionDataEditor::textEnterHandler);
    // A pointer to a virtual member calls the override of the object's real class. These two
    // entries therefore also serve derived editors, as long as those override the handlers and do
    // not rename them.
    Reflector<StringDataEditor>("quarn::gui::StringDataEditor")
        .base<DataEditor>()
        .method("textHandler", &StringDataEditor::textHandler)
        .method("textEnterHandler", &StringDataEditor::textEnterHandler);
    Reflector<VectorDataEditor>("quarn::gui::VectorDataEditor")
        .base<DataEditor>()
        .method("textHandler", &VectorDataEditor::textHandler)
        .method("textEnterHandler", &VectorDataEditor::textEnterHandler);
    // Comes last because the panel names Frame as its base, and Frame is registered above.
    reflectTestPanel();
}

// The two steps may not be swapped: the view step names Sizer as the base of BoxSizer, and that
// entry is made in the core step.
void reflectGui()
{
    reflectGuiCore();
    reflectGuiView();
}

} // namespace quarn::guireflectors
