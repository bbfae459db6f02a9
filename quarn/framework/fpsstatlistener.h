#pragma once

#include "quarn/core/stats/statfilter.h"
#include "quarn/visuals/text.h"

namespace quarn::framework {

// Colours a frame-rate text by speed: white from 30, fading through pink to
// red at 15 and below; passes the value on.
class FPSStatListener : public quarn::core::StatFilter
{
public:
    explicit FPSStatListener(quarn::visuals::Text* text = nullptr) : m_text(text) {}
    void setText(quarn::visuals::Text* text) { m_text = text; }
    bool filter(float input, float& output) override;

private:
    // The text belongs to the overlay's console row.
    quarn::visuals::Text* m_text;
};

} // namespace quarn::framework
