#pragma once

#include "quarn/animate/animationcontroller.h"
#include "quarn/animate/flipbookanimation.h"
#include "quarn/graphics/shader.h"

namespace quarn::animate {

// Shows, in texture unit 0 of the shader, the frame whose time slot holds
// the controller's own clock; the clock restarts when attached elsewhere.
class FlipBookShaderController : public AnimationController<FlipBookAnimation, quarn::graphics::Shader>
{
public:
    FlipBookShaderController() = default;
    explicit FlipBookShaderController(FlipBookAnimation* animation);
    FlipBookShaderController(const FlipBookShaderController& other) = default;

    void evaluate(double time, double deltaTime) override;
    Controller* clone() const override { return new FlipBookShaderController(*this); }

    double getTime() const { return m_time; }

protected:
    void controllableChanged(quarn::core::Controllable* controllable) override;

private:
    double m_time = 0;
    const quarn::graphics::PixelBuffer* m_lastImage = nullptr;
};

} // namespace quarn::animate
