/*
 * Checks a binding that lowers or raises a float uniform by a fixed step as long as one of two
 * keys is held. It acts on each update rather than once per press, so the tests hold a key for a
 * number of frames and multiply the step by it.
 */
#include <gtest/gtest.h>

#include "quarn/framework/uniforminputbinding.h"
#include "quarn/graphics/uniforms.h"
#include "quarn/input/keytable.h"
#include "tests/quarn/input/inputfixture.h"
#include "tests/support/logcapture.h"

namespace quarn::framework {
namespace {

using quarn::core::RefPtr;
using quarn::graphics::uniforms::FloatUniform;
using quarn::graphics::uniforms::IntUniform;

class UniformInputBindingTest : public quarn::input::test::InputFixture
{
protected:
    // Leaves the keys as they are: the caller presses them, and they stay down from one call to
    // the next.
    void holdFrames(UniformInputBinding& binding, int frames)
    {
        for (int i = 0; i < frames; ++i) {
            frame();
            binding.update(0.0, 0.1);
        }
    }
    const int down = quarn::input::keyCodeFromName("minus");
    const int up = quarn::input::keyCodeFromName("plus");
};

TEST_F(UniformInputBindingTest, HeldKeyStepsEveryFrameAndLogsTheRunningValue)
{
    RefPtr<FloatUniform> uniform = new FloatUniform(1.0f, "exposure");
    RefPtr<UniformInputBinding> binding = new UniformInputBinding(down, up, 0.1f, uniform.get());
    quarn::test::LogCapture log;
    keyboard->keyDown(up);
    holdFrames(*binding, 5);
    // Five steps of 0.1 from 1.0 give 1.5 up to rounding, as 0.1 has no exact float form.
    EXPECT_NEAR(uniform->get(), 1.5f, 1e-5f);
    EXPECT_EQ(log.count("exposure += 0.1 -> "), 5u);
    EXPECT_TRUE(log.contains("-> 1.5"));

    keyboard->keyDown(down); // both held: minus, then plus, in one frame
    holdFrames(*binding, 1);
    EXPECT_NEAR(uniform->get(), 1.5f, 1e-5f);
    const std::string text = log.text();
    // The last plus line is taken with rfind, because the fifth of the earlier frames logged the
    // same text ending in 1.5.
    EXPECT_LT(text.find("exposure -= 0.1 -> 1.4"), text.rfind("exposure += 0.1 -> 1.5"));
}

TEST_F(UniformInputBindingTest, TheUniformIsCountedAndOnlyFloatScalarsChange)
{
    RefPtr<UniformInputBinding> binding;
    {
        RefPtr<FloatUniform> uniform = new FloatUniform(2.0f, "gamma");
        binding = new UniformInputBinding(down, up, 0.5f, uniform.get());
    }
    keyboard->keyDown(down);
    holdFrames(*binding, 2);
    // Two steps of 0.5 down from 2.0. The value is read through the binding, whose reference is
    // the one keeping the uniform alive.
    EXPECT_FLOAT_EQ(static_cast<FloatUniform*>(binding->getUniform())->get(), 1.0f);

    RefPtr<IntUniform> integer = new IntUniform(7, "count");
    // The minus key is still down, so an unchanged 7 means that the integer was skipped, not that
    // no input arrived.
    binding->setUniform(integer.get());
    holdFrames(*binding, 2);
    EXPECT_EQ(integer->get(), 7);
}

TEST_F(UniformInputBindingTest, DefaultBindingActsOnceBothEventsAreSet)
{
    RefPtr<FloatUniform> uniform = new FloatUniform(0.0f, "bias");
    RefPtr<UniformInputBinding> binding = new UniformInputBinding;
    binding->setUniform(uniform.get());
    EXPECT_EQ(binding->getDevice(), keyboard);
    keyboard->keyDown(up);
    binding->setIncrementEventName(quarn::core::Identifier("plus"));
    holdFrames(*binding, 1);
    // One event name is not enough: the plus key is down, yet nothing moves until the decrement
    // name is set too.
    EXPECT_EQ(uniform->get(), 0.0f);
    binding->setDecrementEventName(quarn::core::Identifier("minus"));
    holdFrames(*binding, 1);
    EXPECT_EQ(uniform->get(), binding->getStep());
}

} // namespace
} // namespace quarn::framework
