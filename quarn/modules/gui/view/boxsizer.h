#pragma once

#include <cstdint>
#include <vector>

#include "quarn/modules/gui/sizer.h"

namespace quarn::gui {

// Lays the window children out in a column or a row with a spacing around
// and between them. A child with a non-zero proportion gets that share of
// the room the others leave; the others keep their own size. Across the
// direction every child gets the window's inner size.
class BoxSizer : public Sizer
{
public:
    enum LayoutType : std::int32_t { VERTICAL = 0, HORIZONTAL = 1 };

    explicit BoxSizer(LayoutType type = VERTICAL) : m_layoutType(type) {}

    void layout() override;

    LayoutType getLayoutType() const { return m_layoutType; }
    void setLayoutType(LayoutType type) { m_layoutType = type; }
    float getOffset() const { return m_offset; }
    void setOffset(float offset) { m_offset = offset; }
    float getSpacing() const { return m_spacing; }
    void setSpacing(float spacing) { m_spacing = spacing; }
    // One entry per window child, in child order.
    void addProportion(std::uint32_t proportion) { m_proportions.push_back(proportion); }
    const std::vector<std::uint32_t>& getProportions() const { return m_proportions; }
    // The signed end of the content, from the last layout.
    float getExtent() const { return m_extent; }

private:
    void layoutColumn();
    void layoutRow();

    LayoutType m_layoutType;
    float m_offset = 0.0f;
    float m_spacing = 2.0f;
    std::vector<std::uint32_t> m_proportions;
    float m_extent = 0.0f;
};

using BoxSizerRefPtr = quarn::core::RefPtr<BoxSizer>;

} // namespace quarn::gui
