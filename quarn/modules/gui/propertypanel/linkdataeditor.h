#pragma once

#include "quarn/modules/gui/event.h"
#include "quarn/modules/gui/propertypanel/dataeditor.h"
#include "quarn/modules/gui/view/button.h"
#include "quarn/modules/gui/view/hyperlinktext.h"

namespace quarn::gui {

class PropertyPanel;

// A link to the object a property refers to; clicking it shows that object
// in the panel. "None" stands for a null reference.
class LinkDataEditor : public DataEditor
{
public:
    LinkDataEditor(const DataProxyRefPtr& proxy, PropertyPanel* panel) : DataEditor(proxy), m_panel(panel) {}
    ~LinkDataEditor() override;

    void build() override;
    void clickHandler(const CommandEvent& event);
    void createButtonHandler(const CommandEvent& event);
    void deleteButtonHandler(const CommandEvent& event);

    HyperlinkText* getHyperlink() const { return m_hyperlink.get(); }

private:
    PropertyPanel* m_panel;
    quarn::core::RefPtr<HyperlinkText> m_hyperlink;
    ButtonRefPtr m_deleteButton;
    ButtonRefPtr m_createButton;
};

} // namespace quarn::gui
