#pragma once

#include <string>

#include "quarn/core/refptr.h"
#include "quarn/modules/gui/propertypanel/dataproxy.h"
#include "quarn/modules/gui/view/boxsizer.h"
#include "quarn/modules/gui/view/window.h"

namespace quarn::gui {

class StaticText;
class WindowModel;

// A borderless window showing one property through its proxy; subclasses
// make their children when their window model is assigned.
class DataEditor : public Window
{
public:
    explicit DataEditor(const DataProxyRefPtr& proxy);
    ~DataEditor() override;

    DataProxy* getProxy() const { return m_proxy.get(); }

protected:
    // The proxy as the property proxy the editors expect; throws otherwise.
    PropertyDataProxy& propertyProxy() const;
    // The shown property's pretty name, widened.
    std::u16string propertyName() const;
    // The static text naming the property, in the property label font.
    void addTitle();
    // A vertical sizer of that spacing unless the editor has one already.
    void ensureSizer(float spacing);
    // Places the built child at (0, 0, child z offset) and adds it to parent.
    static void place(Window* parent, Window* child);
    // Binds the child's event to this editor's handler method.
    void bindHandler(Window* child, const char* eventType, const char* handler);
    // A borderless horizontal row of that spacing, added to the editor.
    Window* addRow(const std::string& name, float height, float spacing);
    // Adds the child to the row with its stretch proportion.
    static void addToRow(Window* row, Window* child, std::uint32_t proportion);

    DataProxyRefPtr m_proxy;
};

using DataEditorRefPtr = quarn::core::RefPtr<DataEditor>;

// Text conversions between the GUI's wide strings and narrow ASCII texts.
std::u16string toU16(const std::string& text);
std::string fromU16(const std::u16string& text);
// A model of that name and wide label and size (within its limits).
WindowModel* makeModel(const std::string& name, const std::u16string& label, float width, float height);

} // namespace quarn::gui
