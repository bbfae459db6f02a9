#pragma once

#include "quarn/modules/gui/event.h"
#include "quarn/modules/gui/propertypanel/dataeditor.h"
#include "quarn/modules/gui/view/checkbox.h"
#include "quarn/modules/gui/view/choice.h"

namespace quarn::gui {

class PropertyPanel;

// A check box for a bool property.
class BoolDataEditor : public DataEditor
{
public:
    explicit BoolDataEditor(const DataProxyRefPtr& proxy) : DataEditor(proxy) {}

    void build() override;
    void checkBoxHandler(const CommandEvent& event);

    CheckBox* getCheckBox() const { return m_checkBox.get(); }

private:
    quarn::core::RefPtr<CheckBox> m_checkBox;
};

// A choice of the enumerators of an enumeration property, by value.
class EnumDataEditor : public DataEditor
{
public:
    explicit EnumDataEditor(const DataProxyRefPtr& proxy) : DataEditor(proxy) {}
    ~EnumDataEditor() override;

    void build() override;
    virtual void choiceHandler(const CommandEvent& event);

    Choice* getChoice() const { return m_choice.get(); }

private:
    ChoiceRefPtr m_choice;
};

// A choice of the elements of a container property; picking one shows it in
// the panel.
class ContainerDataEditor : public DataEditor
{
public:
    ContainerDataEditor(const DataProxyRefPtr& proxy, PropertyPanel* panel) : DataEditor(proxy), m_panel(panel) {}
    ~ContainerDataEditor() override;

    void build() override;
    virtual void choiceHandler(const CommandEvent& event);

    Choice* getChoice() const { return m_choice.get(); }

private:
    ChoiceRefPtr m_choice;
    PropertyPanel* m_panel;
};

} // namespace quarn::gui
