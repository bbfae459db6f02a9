/*
 * Stores a window's data and guards two things: the size limits and the child tree. Parents hold
 * counted references to their children, while a child points back with a plain pointer, so each
 * removal must clear that pointer itself.
 */
#include "quarn/modules/gui/model/windowmodel.h"

#include <algorithm>

#include "quarn/core/assert.h"

namespace quarn::gui {

WindowModel::~WindowModel()
{
    // Children that live on are left without a parent.
    for (const auto& child : m_children)
        child->m_parent = nullptr;
}

WindowModel* WindowModel::create(const std::string& name, const std::u16string& label, float width, float height,
                                 float x, float y)
{
    auto* model = new WindowModel;
    model->setName(name);
    model->setLabel(label);
    model->setSize(width, height);
    model->setPosition(x, y);
    return model;
}

void WindowModel::setWidth(float width)
{
    if (m_minWidth <= width && width <= m_maxWidth)
        m_width = width;
}

void WindowModel::setHeight(float height)
{
    if (m_minHeight <= height && height <= m_maxHeight)
        m_height = height;
}

void WindowModel::setMinWidth(float value)
{
    // A minimum must stay below the current maximum. To move a whole range upwards, raise the
    // maximum first, or the new minimum may be ignored.
    if (value < m_maxWidth)
        m_minWidth = value;
}

void WindowModel::setMinHeight(float value)
{
    if (value < m_maxHeight)
        m_minHeight = value;
}

void WindowModel::setMaxWidth(float value)
{
    if (value > m_minWidth)
        m_maxWidth = value;
}

void WindowModel::setMaxHeight(float value)
{
    if (value > m_minHeight)
        m_maxHeight = value;
}

void WindowModel::setPosition(float x, float y)
{
    m_x = x;
    m_y = y;
}

void WindowModel::setSize(float width, float height)
{
    // The halves are judged separately: on a new model, setSize(-1, 50) keeps the width of 100 but
    // sets the height to 50.
    setWidth(width);
    setHeight(height);
}

void WindowModel::setMinSize(float minWidth, float minHeight)
{
    setMinWidth(minWidth);
    setMinHeight(minHeight);
}

void WindowModel::setMaxSize(float maxWidth, float maxHeight)
{
    setMaxWidth(maxWidth);
    setMaxHeight(maxHeight);
}

void WindowModel::addChild(WindowModel* child)
{
    if (!child)
        return;
    QUARN_ASSERT(child != this);
    if (std::find(m_children.begin(), m_children.end(), child) != m_children.end())
        return;
    // The former parent may hold the last reference, and removing the child there would then
    // destroy it before it is added here.
    quarn::core::RefPtr<WindowModel> keep = child;
    if (child->m_parent)
        child->m_parent->removeChild(child);
    m_children.push_back(child);
    child->m_parent = this;
}

void WindowModel::removeChild(WindowModel* child)
{
    if (!child)
        return;
    auto it = std::find(m_children.begin(), m_children.end(), child);
    if (it == m_children.end())
        return;
    // Cleared before the erase, which may release the last reference and destroy the child.
    child->m_parent = nullptr;
    m_children.erase(it);
}

void WindowModel::removeAllChildren()
{
    while (!m_children.empty()) {
        m_children.back()->m_parent = nullptr;
        m_children.pop_back();
    }
}

} // namespace quarn::gui
