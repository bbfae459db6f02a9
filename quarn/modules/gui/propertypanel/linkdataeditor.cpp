/*
 * Shows a reference property as a title and a row with a clickable name and two small buttons.
 * build() takes the name from the value the proxy holds at that moment, and a click hands the
 * proxy's value to the panel, which queues the change of object. The panel pointer is not counted,
 * so the panel must outlive any click on this editor.
 */
#include "quarn/modules/gui/propertypanel/linkdataeditor.h"

#include <iostream>

#include "quarn/modules/gui/guimanager.h"
#include "quarn/modules/gui/propertypanel/propertypanel.h"
#include "quarn/reflect/property.h"
#include "quarn/reflect/type.h"

namespace quarn::gui {

LinkDataEditor::~LinkDataEditor() = default;

void LinkDataEditor::build()
{
    Window::build();
    PropertyDataProxy& proxy = propertyProxy();
    addTitle();
    std::u16string label = u"None";
    if (!proxy.m_value.isNullPointer()) {
        // The label names the declared type, not the dynamic type of the object; a type that
        // refers to another one is replaced by that other type first.
        quarn::reflect::Type* type = proxy.getProperty()->type();
        if (type->referencedType())
            type = type->referencedType();
        label = toU16(type->getUndecoratedName());
    }
    const float lineHeight = PropertyPanel::defaultLineHeight();
    Window* row = addRow("CollectionWindow", lineHeight + 2.0f, 1.0f);

    m_hyperlink = new HyperlinkText;
    m_hyperlink->setWindowModel(makeModel("Hyperlink", label, 100, lineHeight));
    bindHandler(m_hyperlink.get(), "evthyperlink", "clickHandler");
    addToRow(row, m_hyperlink.get(), 1);

    const float buttonHeight = PropertyPanel::labelLineHeight();
    m_createButton = new Button(WindowRectangle::NORMAL_BORDER);
    m_createButton->setWindowModel(makeModel("CreateButton", u"*", 18, buttonHeight));
    bindHandler(m_createButton.get(), "evtbutton", "createButtonHandler");
    addToRow(row, m_createButton.get(), 0);
    m_deleteButton = new Button(WindowRectangle::NORMAL_BORDER);
    m_deleteButton->setWindowModel(makeModel("DeleteButton", u"x", 18, buttonHeight));
    bindHandler(m_deleteButton.get(), "evtbutton", "deleteButtonHandler");
    addToRow(row, m_deleteButton.get(), 0);
    ensureSizer(0.0f);
}

void LinkDataEditor::clickHandler(const CommandEvent&)
{
    std::cout << "LinkDataEditor::clickHandler" << std::endl;
    // Only a reference into the proxy: navigateLater() copies the value into its action before
    // this handler returns.
    const quarn::reflect::Value& target = m_proxy->m_value;
    if (m_panel && (target.empty() || !target.isNullPointer()))
        m_panel->navigateLater(target);
}

void LinkDataEditor::createButtonHandler(const CommandEvent&) {}

void LinkDataEditor::deleteButtonHandler(const CommandEvent&) {}

} // namespace quarn::gui
