#pragma once

#include <vector>

#include "quarn/core/refptr.h"
#include "quarn/modules/gui/event.h"
#include "quarn/modules/gui/view/button.h"
#include "quarn/modules/gui/view/scrolledwindow.h"
#include "quarn/reflect/value.h"

namespace quarn::reflect {
class Property;
class Type;
} // namespace quarn::reflect

namespace quarn::gui {

class DataEditor;
class WindowModel;

// A developer tool: shows the reflected properties of one object as a column
// of data editors below a Back / Forward navigation row.
class PropertyPanel : public ScrolledWindow
{
public:
    // A shown or remembered object. A counted object is held by reference,
    // so a value in a history never points at a destroyed object.
    struct HeldObject
    {
        HeldObject() = default;
        explicit HeldObject(const quarn::reflect::Value& object);

        quarn::reflect::Value value;
        quarn::core::RefPtr<quarn::core::RefCounted> keeper;
    };

    PropertyPanel();
    ~PropertyPanel() override;

    void build() override;

    // Shows the object; with remember the object shown so far goes to the
    // back history. The panel must have been built.
    void setObject(const quarn::reflect::Value& object, bool remember);
    // Shows the object with remember from a later run of the action queue,
    // so the editor asking for it is not destroyed while its handler runs.
    void navigateLater(const quarn::reflect::Value& object);

    void backHandler(const CommandEvent& event);
    void forwardHandler(const CommandEvent& event);
    void scrollingHandler(const ScrollEvent& event);

    const quarn::reflect::Value& getCurrentObject() const { return m_currentObject.value; }
    const std::vector<HeldObject>& getBackHistory() const { return m_backHistory; }
    const std::vector<HeldObject>& getForwardHistory() const { return m_forwardHistory; }
    Button* getBackButton() const { return m_backButton.get(); }
    Button* getForwardButton() const { return m_forwardButton.get(); }

    // The line heights of the property label font and of the default font.
    static float labelLineHeight();
    static float defaultLineHeight();
    // A model of that name whose wide label is the same text.
    static WindowModel* editorModel(const std::string& name, float height);

private:
    void addPropertiesOfType(quarn::reflect::Type* type);
    void addOwnProperties(quarn::reflect::Type* type);
    void addPropertyEditor(quarn::reflect::Property* property);
    void addTypedPropertyEditor(quarn::reflect::Property* property);
    void addEditor(DataEditor* editor, quarn::reflect::Property* property, float height, bool disable);
    void createNavigationWindow();
    void updateNavigationButtons();

    HeldObject m_currentObject;
    std::vector<HeldObject> m_backHistory;
    std::vector<HeldObject> m_forwardHistory;
    ButtonRefPtr m_backButton;
    ButtonRefPtr m_forwardButton;
    bool m_showNavigation = true;
};

using PropertyPanelRefPtr = quarn::core::RefPtr<PropertyPanel>;

} // namespace quarn::gui
