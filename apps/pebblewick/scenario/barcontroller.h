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

private:
    float m_fadeAlpha = 0.0f;
};

using BarControllerRefPtr = quarn::core::RefPtr<BarController>;

} // namespace quarn::pebblewick
