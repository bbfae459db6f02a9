/*
 * Turns the reflected properties of an object into a column of editors and keeps a history of the
 * objects shown. Every change of object goes through setObject(), which updates the history,
 * empties the content window and fills it again. Link editors reach it through navigateLater() and
 * a queued action. The Back and Forward handlers call it without remembering, because they move
 * the entries between the two histories themselves.
 */
#include "quarn/modules/gui/propertypanel/propertypanel.h"

#include "quarn/core/logger.h"
#include "quarn/graphics/font.h"
#include "quarn/logic/action.h"
#include "quarn/modules/gui/guimanager.h"
#include "quarn/modules/gui/model/windowmodel.h"
#include "quarn/modules/gui/propertypanel/choicedataeditors.h"
#include "quarn/modules/gui/propertypanel/componentdataeditors.h"
#include "quarn/modules/gui/propertypanel/linkdataeditor.h"
#include "quarn/modules/gui/propertypanel/stringdataeditor.h"
#include "quarn/modules/gui/view/boxsizer.h"
#include "quarn/reflect/property.h"
#include "quarn/reflect/type.h"

namespace quarn::gui {

using quarn::reflect::Property;
using quarn::reflect::Type;
using quarn::reflect::Value;

namespace {

// Shows an object in the panel from the action queue. It holds the panel,
// so the panel outlives the call even when its owner lets go meanwhile.
class NavigateAction : public quarn::logic::Action
{
public:
    NavigateAction(PropertyPanel* panel, const Value& object) : m_panel(panel), m_object(object) {}
    void perform() override { m_panel->setObject(m_object.value, true); }

private:
    PropertyPanelRefPtr m_panel;
    // Keeps a counted object alive until the action runs, when the editor that supplied the value
    // may be gone.
    PropertyPanel::HeldObject m_object;
};

} // namespace

PropertyPanel::HeldObject::HeldObject(const Value& object) : value(object), keeper(object.getRefCounted()) {}

PropertyPanel::PropertyPanel() = default;

PropertyPanel::~PropertyPanel()
{
    m_forwardButton = nullptr;
    m_backButton = nullptr;
}

float PropertyPanel::labelLineHeight() { return float(GuiManager::propertyLabelFont()->getLineHeight()); }

float PropertyPanel::defaultLineHeight() { return float(GuiManager::defaultFont()->getLineHeight()); }

WindowModel* PropertyPanel::editorModel(const std::string& name, float height)
{
    // The width is provisional: for children of the content window the column layout replaces it
    // with the inner width.
    return makeModel(name, toU16(name), 100, height);
}

void PropertyPanel::build()
{
    ScrolledWindow::build();
    setVerticalScrolling(true);
    setHorizontalScrolling(false);
    // The bar belongs to the panel itself, so it stays when setObject() removes all children of
    // the content window.
    if (ScrollBar* vertical = getVerticalScrollBar(); vertical && vertical->getParent() != this)
        addChild(vertical);
    if (ScrollBar* horizontal = getHorizontalScrollBar(); horizontal && horizontal->getParent() == this)
        removeChild(horizontal);
    if (Window* content = getClientWindow())
        content->setSizer(new BoxSizer(BoxSizer::VERTICAL));
}

void PropertyPanel::setObject(const Value& object, bool remember)
{
    // A new step cuts off the forward branch: going from A to B to C, back to B and then to D
    // leaves A and B in the back history and nothing in the forward one. A null current object is
    // not recorded.
    if (remember) {
        if (!m_currentObject.value.isNullPointer())
            m_backHistory.push_back(m_currentObject);
        m_forwardHistory.clear();
    }
    // Copied before the content goes: the object may live in the proxy of an
    // editor that is about to be released.
    if (&object != &m_currentObject.value)
        m_currentObject = HeldObject(object);

    Window* content = getClientWindow();
    content->removeAllChildren();
    if (m_showNavigation)
        createNavigationWindow();
    // The parameter is not read after the removal above, which may have destroyed the value it
    // refers to; the held copy supplies the type, which must not be null.
    addPropertiesOfType(m_currentObject.value.dynamicType());
    layout();
    layout();
    if (Sizer* sizer = content->getSizer())
        sizer->layout();
}

void PropertyPanel::navigateLater(const Value& object)
{
    quarn::logic::ActionRefPtr action = new NavigateAction(this, object);
    action->execute();
}

// Works depth first: a type's own properties stand above those of its bases, and each base is
// finished together with its own bases before the next one begins.
void PropertyPanel::addPropertiesOfType(Type* type)
{
    if (!type->properties().empty())
        addOwnProperties(type);
    for (Type* base : type->bases())
        addPropertiesOfType(base);
}

void PropertyPanel::addOwnProperties(Type* type)
{
    for (const auto& [name, property] : type->properties())
        if (!property->isStatic())
            addPropertyEditor(property.get());
}

void PropertyPanel::addEditor(DataEditor* editor, Property* property, float height, bool disable)
{
    // Callers may pass a new editor that nobody holds yet; this reference keeps it alive until the
    // content window has it as a child.
    DataEditorRefPtr held = editor;
    held->setWindowModel(editorModel(property->prettyName() + "DataEditor", height));
    if (disable)
        held->setEnabled(false);
    // Only z lasts, since the column layout sets x and y itself.
    held->setTranslationXYZ(0.0f, 0.0f, GuiManager::childZOffset());
    getClientWindow()->addChild(held.get());
}

// The order of the tests decides: an enumeration is recognised by its type's annotation, then a
// container by the property's own, and only the rest is sorted by type name.
void PropertyPanel::addPropertyEditor(Property* property)
{
    const float twoLines = labelLineHeight() + defaultLineHeight();
    if (property->type()->getEnumerationAnnotation()) {
        DataProxyRefPtr proxy = new PropertyDataProxy(property, m_currentObject.value);
        // A read-only enumeration cannot take a choice: its editor is
        // disabled like any other read-only editor.
        addEditor(new EnumDataEditor(proxy), property, twoLines, property->isReadOnly());
        return;
    }
    if (property->getContainerAnnotation()) {
        DataProxyRefPtr proxy = new ContainerDataProxy(property, m_currentObject.value);
        addEditor(new ContainerDataEditor(proxy, this), property, twoLines, false);
        return;
    }
    addTypedPropertyEditor(property);
}

void PropertyPanel::addTypedPropertyEditor(Property* property)
{
    DataProxyRefPtr proxy = new PropertyDataProxy(property, m_currentObject.value);
    const std::string& name = property->type()->prettyName();
    const float label = labelLineHeight();
    const float line = defaultLineHeight();
    DataEditorRefPtr editor;
    // Room for a title and one line, unless a branch changes it. With a label height of 10 and a
    // line height of 14, a number or string gets 24, Bool 14, Vector 29, Color 10 + 56 + 6 = 72
    // and a link 30.
    float height = label + line;
    if (name == "Bool") {
        editor = new BoolDataEditor(proxy);
        height = line < 12.0f ? 12.0f : line;
    } else if (name == "Double" || name == "Float") {
        editor = new FloatDataEditor(proxy);
    } else if (name == "Int") {
        editor = new IntDataEditor(proxy, false);
    } else if (name == "string") {
        editor = new StringDataEditor(proxy);
    } else if (name == "Unsigned int" || name == "Size_t") {
        editor = new IntDataEditor(proxy, true);
    } else if (name == "Unsigned long long int" || name == "Matrix") {
    } else if (name == "Color") {
        editor = new ColorDataEditor(proxy);
        height = label + 4.0f * line + 6.0f;
    } else if (name == "Quaternion") {
        editor = new QuaternionDataEditor(proxy);
        height = label + 4.0f * line + 6.0f;
    } else if (name == "Vector") {
        editor = new VectorDataEditor(proxy);
        height = label + line + 5.0f;
    } else {
        QUARN_LOG(LOG_WARNING) << "datatype: " << name << std::endl;
        editor = new LinkDataEditor(proxy, this);
        height = (line + 1.0f) * 2.0f;
    }
    // Still null for "Unsigned long long int" and "Matrix": their empty branch keeps them from
    // falling through to the link editor, so they get no row.
    if (!editor) {
        QUARN_LOG(LOG_WARNING) << "Cannot create DataEditor for datatype: " << name << std::endl;
        return;
    }
    addEditor(editor.get(), property, height, property->isReadOnly());
}

void PropertyPanel::createNavigationWindow()
{
    WindowRefPtr row = new Window(WindowRectangle::NO_BORDER);
    row->setWindowModel(editorModel("NavigationWindow", 24));
    getClientWindow()->addChild(row.get());
    row->setSizer(new BoxSizer(BoxSizer::HORIZONTAL));

    const auto makeButton = [&](const char* name, const char16_t* label, const char* handler) {
        ButtonRefPtr button = new Button(WindowRectangle::NORMAL_BORDER);
        button->setTranslationXYZ(0.0f, 0.0f, GuiManager::childZOffset());
        // The handler is given by name, so the string has to change together with the method.
        button->bind(quarn::core::Identifier("evtbutton"), GuiManager::createCallAction(Value(this), handler));
        button->setWindowModel(makeModel(name, label, 20, 20));
        row->addChild(button.get());
        return button;
    };
    m_backButton = makeButton("Back", u"<", "backHandler");
    m_forwardButton = makeButton("Forward", u">", "forwardHandler");
    updateNavigationButtons();
}

void PropertyPanel::updateNavigationButtons()
{
    if (m_backButton)
        m_backButton->setEnabled(!m_backHistory.empty());
    if (m_forwardButton)
        m_forwardButton->setEnabled(!m_forwardHistory.empty());
}

void PropertyPanel::backHandler(const CommandEvent&)
{
    if (!m_backHistory.empty()) {
        m_forwardHistory.push_back(m_currentObject);
        // The entry goes only once it is shown: an object whose showing
        // throws stays where it was.
        const HeldObject target = m_backHistory.back();
        setObject(target.value, false);
        m_backHistory.pop_back();
    }
    // The buttons made inside setObject() still counted the entry being shown. With one entry in
    // the back history, Back was created enabled; after pop_back() the history is empty and this
    // call disables it.
    updateNavigationButtons();
}

void PropertyPanel::forwardHandler(const CommandEvent&)
{
    if (!m_forwardHistory.empty()) {
        m_backHistory.push_back(m_currentObject);
        // The entry goes only once it is shown: an object whose showing
        // throws stays where it was.
        const HeldObject target = m_forwardHistory.back();
        // Remembering here would clear the forward history inside setObject(), and the pop_back()
        // below would then run on an empty vector.
        setObject(target.value, false);
        m_forwardHistory.pop_back();
    }
    updateNavigationButtons();
}

void PropertyPanel::scrollingHandler(const ScrollEvent& event)
{
    Window* content = getClientWindow();
    auto* sizer = content ? dynamic_cast<BoxSizer*>(content->getSizer()) : nullptr;
    if (!sizer)
        return;
    // Position 0 shows the top row, 1 puts the last row at the panel's bottom.
    const float overflow = -sizer->getExtent() - viewHeight();
    // A column's extent is negative and does not depend on the offset. Three rows of 100 with
    // spacing 2 end at -308; in a view of 200 the overflow is 108, and position 0.5 sets the
    // offset to 54. Content that fits gets offset 0.
    sizer->setOffset(overflow > 0.0f ? event.getPosition() * overflow : 0.0f);
    sizer->layout();
    content->clipChildren();
}

} // namespace quarn::gui
