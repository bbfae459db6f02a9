/*
 * Shows a bool, an enumeration or a container's elements in a check box or a choice and acts on
 * what the user picks. Building reads the proxy, fills the control and binds its handler. The bool
 * and enumeration handlers pass a new value to the proxy, while the container handler changes no
 * property and sends the picked element to the panel. An enumeration pick is matched by its text,
 * a container pick by its index.
 */
#include "quarn/modules/gui/propertypanel/choicedataeditors.h"

#include <memory>
#include <sstream>

#include "quarn/modules/gui/guimanager.h"
#include "quarn/modules/gui/propertypanel/propertypanel.h"
#include "quarn/reflect/containerannotation.h"
#include "quarn/reflect/elementaccessors.h"
#include "quarn/reflect/enumerationannotation.h"
#include "quarn/reflect/property.h"
#include "quarn/reflect/type.h"

namespace quarn::gui {

using quarn::reflect::Value;

void BoolDataEditor::build()
{
    Window::build();
    PropertyDataProxy& proxy = propertyProxy();
    m_checkBox = new CheckBox(false);
    // This editor adds no title; the property's name is the check box's own label.
    m_checkBox->setWindowModel(makeModel("CheckBox", propertyName(), 100, PropertyPanel::defaultLineHeight()));
    m_checkBox->setTranslationXYZ(0.0f, 0.0f, GuiManager::childZOffset());
    bindHandler(m_checkBox.get(), "evtcheckbox", "checkBoxHandler");
    m_checkBox->setChecked(proxy.m_value.getValue<bool>());
    addChild(m_checkBox.get());
    ensureSizer(0.0f);
}

void BoolDataEditor::checkBoxHandler(const CommandEvent& event)
{
    // The comparison makes the Value hold a bool, the type that build reads back, instead of the
    // event's integer.
    m_proxy->setValue(Value(event.getInteger() != 0));
}

EnumDataEditor::~EnumDataEditor() = default;

void EnumDataEditor::build()
{
    Window::build();
    PropertyDataProxy& proxy = propertyProxy();
    addTitle();
    m_choice = new Choice(WindowRectangle::NORMAL_BORDER);
    // A type without the annotation leaves the choice with no entries.
    if (quarn::reflect::EnumerationAnnotation* annotation = proxy.getProperty()->type()->getEnumerationAnnotation())
        for (const auto& [value, symbol] : annotation->values())
            m_choice->addChoice(toU16(symbol.name()));
    // Selected after the entries are added, so that there is something to match; the match needs
    // toString to give the enumerator's symbol name.
    m_choice->selectText(toU16(proxy.m_value.toString()), true);
    m_choice->setWindowModel(makeModel("Choice", propertyName(), 100, PropertyPanel::defaultLineHeight()));
    m_choice->setTranslationXYZ(0.0f, 0.0f, GuiManager::childZOffset());
    bindHandler(m_choice.get(), "evtchoice", "choiceHandler");
    addChild(m_choice.get());
    ensureSizer(0.0f);
}

void EnumDataEditor::choiceHandler(const CommandEvent& event)
{
    quarn::reflect::EnumerationAnnotation* annotation =
        propertyProxy().getProperty()->type()->getEnumerationAnnotation();
    // Looks the enumerator up by the entry's text. fromU16 undoes the widening done in build, so a
    // name comes back with the bytes it had.
    if (annotation)
        m_proxy->setValue(annotation->getValueByName(fromU16(event.getString())));
}

ContainerDataEditor::~ContainerDataEditor() = default;

namespace {

ContainerDataProxy& containerProxy(DataProxy* proxy)
{
    // The editor can be constructed with any kind of proxy, so the kind is checked on use. A null
    // proxy ends in the same exception.
    auto* container = dynamic_cast<ContainerDataProxy*>(proxy);
    if (!container)
        QUARN_THROW(quarn::core::Exception, "container editor without a container proxy");
    return *container;
}

std::unique_ptr<quarn::reflect::ElementIterator> iteratorOf(const ContainerDataProxy& proxy)
{
    quarn::reflect::ContainerAnnotation* annotation = proxy.getProperty()->getContainerAnnotation();
    if (!annotation || !annotation->elementIterator())
        QUARN_THROW(quarn::core::Exception, "container property without an element iterator");
    // Each walk advances its own clone, freed with the returned pointer, and the annotation's
    // iterator is left where it was.
    return std::unique_ptr<quarn::reflect::ElementIterator>(annotation->elementIterator()->clone());
}

// The element's type name, then its name and id when it has them, else its
// address.
std::u16string labelOf(const Value& element)
{
    quarn::reflect::Type* type = element.dynamicType();
    // A pointer element is labelled by the type it points to, which is where name and id are
    // looked up. An element of type Lamp with the name "desk" and the id 7 reads "Lamp desk id:7".
    if (type->referencedType())
        type = type->referencedType();
    std::string text;
    if (quarn::reflect::Property* name = type->getProperty(element, "name"))
        text += " " + name->getValue(element).toString();
    if (quarn::reflect::Property* id = type->getProperty(element, "id"))
        text += " id:" + id->getValue(element).toString();
    if (text.empty()) {
        std::ostringstream address;
        address << " " << element.getAddress();
        text = address.str();
    }
    return toU16(type->getUndecoratedName() + text);
}

} // namespace

void ContainerDataEditor::build()
{
    Window::build();
    ContainerDataProxy& proxy = containerProxy(m_proxy.get());
    addTitle();
    m_choice = new Choice(WindowRectangle::NORMAL_BORDER);
    std::unique_ptr<quarn::reflect::ElementIterator> iterator = iteratorOf(proxy);
    // One entry per element, equal labels included, so an entry's index is
    // its element's.
    while (iterator->hasNext(proxy.getObject()))
        m_choice->appendChoice(labelOf(iterator->next(proxy.getObject())));
    m_choice->selectText(toU16(proxy.m_value.toString()), true);
    m_choice->setWindowModel(makeModel("Choice", propertyName(), 100, PropertyPanel::defaultLineHeight()));
    m_choice->setTranslationXYZ(0.0f, 0.0f, GuiManager::childZOffset());
    bindHandler(m_choice.get(), "evtchoice", "choiceHandler");
    addChild(m_choice.get());
    ensureSizer(0.0f);
}

void ContainerDataEditor::choiceHandler(const CommandEvent& event)
{
    ContainerDataProxy& proxy = containerProxy(m_proxy.get());
    std::unique_ptr<quarn::reflect::ElementIterator> iterator = iteratorOf(proxy);
    Value element;
    // Repeats the walk of build and counts along: for index 2 it steps over elements 0 and 1 and
    // stops holding the third. The iterator has to yield the same order both times, or the label
    // and the element would not belong together.
    for (std::int32_t index = 0; iterator->hasNext(proxy.getObject()); ++index) {
        element = iterator->next(proxy.getObject());
        if (index >= event.getInteger())
            break;
    }
    // Without a panel, or when the picked element is a null pointer, the pick has no effect.
    if (m_panel && (element.empty() || !element.isNullPointer()))
        m_panel->navigateLater(element);
}

} // namespace quarn::gui
