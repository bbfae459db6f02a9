#pragma once

#include "apps/pebblewick/scenario/recordedcalls.h"
#include "quarn/core/refptr.h"
#include "quarn/logic/nodecontroller.h"

namespace quarn::pebblewick {

// The cutscene overlay's cinema bars and full-screen fade quad.
//
// The fade alpha is kept; the bars record their calls until they land.
class BarController : public quarn::logic::NodeController, public RecordedCalls
{
public:
    BarController() = default;
    BarController(const BarController& other);

    void evaluate(double time, double step) override;
    quarn::core::Controller* clone() const override { return new BarController(*this); }

    // Opacity of the full-screen fade quad: 1 covers the picture, 0 clears it.
    void setFadeAlpha(float alpha);
    float getFadeAlpha() const { return m_fadeAlpha; }

    // The cinema bars slide towards the shown height while shown and
    // towards the hidden one otherwise.
    float getBarHeight() const { return m_barHeight; }
    void setBarHeight(float height) { m_barHeight = height; }
    float getShownHeight() const { return m_shownHeight; }
    void setShownHeight(float height) { m_shownHeight = height; }
    bool isShown() const { return m_shown; }
    void setShown(bool shown) { m_shown = shown; }

private:
    float m_fadeAlpha = 0.0f;
    float m_barHeight = 0.0f;
    float m_shownHeight = 0.0f;
    bool m_shown = false;
};

using BarControllerRefPtr = quarn::core::RefPtr<BarController>;

} // namespace quarn::pebblewick
