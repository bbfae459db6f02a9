#pragma once

#include <limits>
#include <string>
#include <vector>

#include "quarn/core/refcounted.h"
#include "quarn/core/refptr.h"

namespace quarn::gui {

// A window's data: name (its node name and widget-path element), label,
// size within limits, position and a tree of child models. The setters keep
// min < max and every size within its limits; a change that would break
// that is ignored.
class WindowModel : public quarn::core::RefCounted
{
public:
    using ChildList = std::vector<quarn::core::RefPtr<WindowModel>>;

    WindowModel() = default;
    WindowModel(const WindowModel&) = delete;
    WindowModel& operator=(const WindowModel&) = delete;
    ~WindowModel() override;

    // A new model; sizes outside the default limits keep 100. No reference
    // is held on the result.
    static WindowModel* create(const std::string& name, const std::u16string& label, float width, float height,
                               float x, float y);

    float getWidth() const { return m_width; }
    void setWidth(float width);
    float getHeight() const { return m_height; }
    void setHeight(float height);
    float getMinWidth() const { return m_minWidth; }
    void setMinWidth(float value);
    float getMinHeight() const { return m_minHeight; }
    void setMinHeight(float value);
    float getMaxWidth() const { return m_maxWidth; }
    void setMaxWidth(float value);
    float getMaxHeight() const { return m_maxHeight; }
    void setMaxHeight(float value);
    float getX() const { return m_x; }
    void setX(float x) { m_x = x; }
    float getY() const { return m_y; }
    void setY(float y) { m_y = y; }
    const std::string& getName() const { return m_name; }
    void setName(const std::string& name) { m_name = name; }
    const std::u16string& getLabel() const { return m_label; }
    void setLabel(const std::u16string& label) { m_label = label; }

    // Each half is applied through its single setter, width first.
    void setPosition(float x, float y);
    void setSize(float width, float height);
    void setMinSize(float minWidth, float minHeight);
    void setMaxSize(float maxWidth, float maxHeight);

    WindowModel* getParent() const { return m_parent; }
    const ChildList& getChildren() const { return m_children; }
    // Moves the child here from its former parent; null and children
    // already here are ignored, the model itself fails an assertion.
    void addChild(WindowModel* child);
    void removeChild(WindowModel* child);
    void removeAllChildren();

private:
    float m_width = 100.0f;
    float m_height = 100.0f;
    float m_minWidth = 0.0f;
    float m_minHeight = 0.0f;
    float m_maxWidth = std::numeric_limits<float>::max();
    float m_maxHeight = std::numeric_limits<float>::max();
    float m_x = 0.0f;
    float m_y = 0.0f;
    std::string m_name = "none";
    std::u16string m_label = u"none";
    WindowModel* m_parent = nullptr;
    ChildList m_children;
};

using WindowModelRefPtr = quarn::core::RefPtr<WindowModel>;

} // namespace quarn::gui
