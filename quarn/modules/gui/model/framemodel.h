#pragma once

#include <cstdint>

#include "quarn/modules/gui/model/windowmodel.h"

namespace quarn::gui {

// A model type scripts may create for frames: at least 100 × 100, with a
// style and a title-bar height of its own.
class FrameModel : public WindowModel
{
public:
    FrameModel() { setMinSize(100.0f, 100.0f); }

    std::uint32_t getStyle() const { return m_style; }
    void setStyle(std::uint32_t style) { m_style = style; }
    float getTitleBarHeight() const { return m_titleBarHeight; }
    void setTitleBarHeight(float height) { m_titleBarHeight = height; }

private:
    std::uint32_t m_style = 25;
    float m_titleBarHeight = 23.0f;
};

using FrameModelRefPtr = quarn::core::RefPtr<FrameModel>;

} // namespace quarn::gui
