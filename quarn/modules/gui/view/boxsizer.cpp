/*
 * Places the window children of a window one after another and then fits the window's model to the
 * result. Both directions work in two passes: the first adds up the fixed sizes and the weights,
 * the second hands out positions and sizes. Since setSize() on a child runs that child's own
 * sizer, nested layouts follow from the outside in.
 */
#include "quarn/modules/gui/view/boxsizer.h"

#include "quarn/modules/gui/model/windowmodel.h"
#include "quarn/modules/gui/view/window.h"

namespace quarn::gui {

namespace {

// The window children in order; plain nodes take no proportion entry.
std::vector<Window*> windowChildren(const Window& window)
{
    std::vector<Window*> children;
    for (const auto& child : window.getChildren())
        if (auto* w = dynamic_cast<Window*>(child.get()))
            children.push_back(w);
    return children;
}

} // namespace

void BoxSizer::layout()
{
    if (!getWindow() || !getWindow()->getWindowModel())
        return;
    if (m_layoutType == VERTICAL)
        layoutColumn();
    else
        layoutRow();
}

void BoxSizer::layoutColumn()
{
    Window& window = *getWindow();
    WindowModel& model = *window.getWindowModel();
    const std::vector<Window*> children = windowChildren(window);
    const float gaps = m_spacing * float(window.getChildren().size() + 1);
    float fixed = 0.0f;
    std::uint32_t weights = 0;
    for (std::uint32_t p : m_proportions)
        weights += p;
    for (std::size_t j = 0; j < children.size(); ++j)
        if ((j >= m_proportions.size() || m_proportions[j] == 0) && children[j]->getWindowModel())
            fixed += children[j]->getWindowModel()->getHeight();
    // Example: height 100, spacing 2, a fixed child of 20 and two with proportions 1 and 3. The
    // gaps take 8, so a unit is (100 - 20 - 8) / 4 = 18 and the children get 20, 18 and 54.
    // Without weights the unit is unused, and 0 avoids a division by zero.
    const float unit = weights ? (model.getHeight() - fixed - gaps) / float(weights) : 0.0f;
    float y = -(m_spacing + m_offset);
    for (std::size_t j = 0; j < children.size(); ++j) {
        Window* child = children[j];
        // A child beyond the end of the proportions counts as 0 and keeps its own height.
        const bool shared = j < m_proportions.size() && m_proportions[j] != 0;
        const WindowModel* childModel = child->getWindowModel();
        const float h = shared ? float(m_proportions[j]) * unit : (childModel ? childModel->getHeight() : 0.0f);
        child->setTranslationXYZ(m_spacing, y, child->getTranslation().z);
        child->setSize(model.getWidth() - 2.0f * m_spacing, h);
        y -= h + m_spacing;
    }
    // Adding the offset cancels the one in the starting y, so scrolling does not change the
    // extent.
    m_extent = m_offset + y;
    // Set on the model, because the window's setSize() would run this layout again. Outside the
    // limits the old height stays.
    if (model.getMinHeight() <= -m_extent && -m_extent <= model.getMaxHeight())
        model.setHeight(-m_extent);
}

void BoxSizer::layoutRow()
{
    Window& window = *getWindow();
    WindowModel& model = *window.getWindowModel();
    const std::vector<Window*> children = windowChildren(window);
    const float gaps = m_spacing * float(window.getChildren().size() + 1);
    float fixed = 0.0f;
    std::uint32_t weights = 0;
    for (std::uint32_t p : m_proportions)
        weights += p;
    for (std::size_t j = 0; j < children.size(); ++j)
        if ((j >= m_proportions.size() || m_proportions[j] == 0) && children[j]->getWindowModel())
            fixed += children[j]->getWindowModel()->getWidth();
    // Example: width 140, spacing 2, proportions 1, 0, 0 and two fixed children of 18. The gaps
    // take 8, so the first child gets 140 - 36 - 8 = 96.
    const float unit = weights ? (model.getWidth() - fixed - gaps) / float(weights) : 0.0f;
    float x = m_spacing;
    for (std::size_t j = 0; j < children.size(); ++j) {
        Window* child = children[j];
        const bool shared = j < m_proportions.size() && m_proportions[j] != 0;
        const WindowModel* childModel = child->getWindowModel();
        const float w = shared ? float(m_proportions[j]) * unit : (childModel ? childModel->getWidth() : 0.0f);
        child->setTranslationXYZ(x, -m_spacing, child->getTranslation().z);
        child->setSize(w, model.getHeight() - 2.0f * m_spacing);
        x += w + m_spacing;
    }
    m_extent = m_offset + x;
    if (model.getMinWidth() <= m_extent && m_extent <= model.getMaxWidth())
        model.setWidth(m_extent);
}

} // namespace quarn::gui
