/*
 * Drives alpha transitions step by step and checks a render pass that hands its drawing to a
 * script. A controller counts down its remaining time on each material update: the threshold
 * climbs to 1 until half the time is left, then falls, and the controller leaves the material when
 * the time is up. Its actions go through the global action queue, so nothing is noted until step()
 * processes that queue. Both parts note events in lists whose order or content is then compared.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quarn/graphics/alphateststate.h"
#include "quarn/graphics/shader.h"
#include "quarn/graphics/texturestate.h"
#include "quarn/logic/action.h"
#include "quarn/logic/actionqueue.h"
#include "quarn/logic/script.h"
#include "quarn/modules/fx/alphatransitioncontroller.h"
#include "quarn/modules/fx/alphatransitionmaterial.h"
#include "quarn/modules/fx/scriptrenderpass.h"
#include "quarn/render/backend/commandlist.h"
#include "quarn/render/renderer.h"
#include "tests/quarn/render/passfixture.h"
#include "tests/support/logcapture.h"

namespace quarn::fx {
namespace {

// Notes its name in a journal when the action queue performs it.
class NotingAction : public quarn::logic::Action
{
public:
    // Keeps a reference to the journal, which must outlive the action; here it is a member of the
    // fixture.
    NotingAction(std::vector<std::string>& journal, std::string name) : m_journal(journal), m_name(std::move(name)) {}
    void perform() override { m_journal.push_back(m_name); }

private:
    std::vector<std::string>& m_journal;
    std::string m_name;
};

class AlphaTransitionTest : public quarn::render::test::PassFixture
{
protected:
    // Runs one update of the material and performs what it queued; notes
    // the threshold after it, or "detached".
    void step(double seconds)
    {
        // The material gets the running time and the length of the step. Processing the queue
        // before noting the threshold puts "middle" ahead of "1.00" in the journal.
        m_material->update(m_time += seconds, seconds);
        quarn::logic::ActionQueue::instance().process();
        if (m_material->getControllers().empty())
            journal.push_back("detached");
        else
            journal.push_back(std::to_string(m_material->getThreshold()).substr(0, 4));
    }
    AlphaTransitionController* attach(float duration, bool actions)
    {
        auto* controller = new AlphaTransitionController(duration);
        if (actions) {
            controller->setMiddleAction(new NotingAction(journal, "middle"));
            controller->setEndAction(new NotingAction(journal, "end"));
        }
        // The material keeps the controller from here on. Once the transition ends it is detached,
        // so the returned pointer should not be relied on after that.
        m_material->addController(controller);
        return controller;
    }

    AlphaTransitionMaterialRefPtr m_material = new AlphaTransitionMaterial;
    std::vector<std::string> journal;
    double m_time = 0.0;
};

TEST_F(AlphaTransitionTest, TheThresholdRisesTurnsAndFallsWithTheActionsAtTheTurnAndTheEnd)
{
    struct Case
    {
        float duration;
        std::vector<double> steps;
        bool actions;
        std::vector<std::string> expected;
    };
    // In the last case half the time is 2. After 1.0 the threshold is 1/2; after 2.5 the remaining
    // 1.5 is below the half and gives 1.5/2 = 0.75, then 0.5/2 = 0.25. A step that passes the end
    // at once, as in the second and third cases, runs the end action without the middle one.
    const Case cases[] = {
        // remaining 1.0 is not above the half: the turn, threshold b + 1.
        {2.0f, {0.5, 0.5, 0.5, 0.5}, true, {"0.50", "middle", "1.00", "0.50", "end", "detached"}},
        {2.0f, {3.0}, true, {"end", "detached"}},
        {0.0f, {0.1}, true, {"end", "detached"}},
        {2.0f, {0.5, 0.5, 0.5, 0.5}, false, {"0.50", "1.00", "0.50", "detached"}},
        {4.0f, {1.0, 1.5, 1.0, 1.0}, true, {"0.50", "middle", "0.75", "0.25", "end", "detached"}},
    };
    for (const Case& c : cases) {
        // The material is new for each case but m_time runs on, so a transition must not depend on
        // starting at time zero.
        m_material = new AlphaTransitionMaterial;
        journal.clear();
        attach(c.duration, c.actions);
        for (double seconds : c.steps)
            step(seconds);
        EXPECT_EQ(journal, c.expected) << c.duration;
    }
}

TEST_F(AlphaTransitionTest, TheAlphaTestFollowsTheThresholdAndTheMaterialKeepsItsLastValue)
{
    quarn::graphics::TextureRefPtr pattern = new quarn::graphics::Texture;
    m_material->setTexture(pattern.get());
    // Set to the opposite beforehand, so the check after the first step shows that the controller
    // changed it.
    m_material->setBelow(false);
    attach(2.0f, false);
    step(0.5);
    EXPECT_TRUE(m_material->isBelow()) << "a transition starts below";
    const quarn::graphics::AlphaTestState* test = m_material->shader()->getAlphaTestState();
    ASSERT_NE(test, nullptr);
    EXPECT_TRUE(test->isEnabled());
    EXPECT_FLOAT_EQ(test->getReference(), 0.5f);
    EXPECT_EQ(test->getFunction(), quarn::graphics::AlphaTestState::COMPARE_LESS);
    step(0.5);
    EXPECT_FLOAT_EQ(m_material->shader()->getAlphaTestState()->getReference(), 1.0f);
    step(0.5);
    step(0.5);
    // The final update detaches the controller without writing a threshold, so the 0.5 from the
    // third step remains instead of 0.
    EXPECT_FLOAT_EQ(m_material->getThreshold(), 0.5f) << "the last threshold stays";
    EXPECT_EQ(m_material->shader()->getTextureState()->textureUnit(0).getTexture().get(), pattern.get());

    // A clone carries on from where its source is.
    AlphaTransitionControllerRefPtr source = new AlphaTransitionController(2.0f);
    m_material->addController(source.get());
    // One step from 2.0 to 0.5 crosses the half, so the source is already falling when it is
    // cloned.
    step(1.5);
    AlphaTransitionControllerRefPtr copy = source->clone();
    EXPECT_DOUBLE_EQ(copy->getRemaining(), 0.5);
    EXPECT_EQ(copy->getPhase(), AlphaTransitionController::PHASE_FALLING);
}

// A script language for the tests: every call is noted with its arguments.
class NotingScript : public quarn::logic::Script
{
public:
    // Claims that any function exists, so the pass finds its "render".
    bool isDefined(const std::string&) override { return true; }
    std::vector<std::string> calls;
    std::vector<quarn::reflect::Value> arguments;

protected:
    void loadCodeImpl(const char*, std::size_t, const std::string&) override {}
    void runImpl() override {}
    void callImpl(const std::string& name, const ParameterList* list, quarn::reflect::Value*) override
    {
        calls.push_back(name);
        // Copies the values, so they can be examined after the call has returned.
        arguments.assign(list->begin(), list->end());
    }
};

TEST_F(AlphaTransitionTest, AScriptPassCallsRenderWithTheRendererAndTheCamera)
{
    quarn::render::RendererRefPtr renderer = new quarn::render::Renderer;
    ScriptRenderPassRefPtr pass = new ScriptRenderPass;
    pass->setClearFlags(quarn::graphics::Display::CLEAR_FRAME_BUFFER);
    renderer->addPass(pass.get());
    renderer->renderScene(m_scene.get(), m_camera.get());
    EXPECT_FALSE(eventsWith("clear").empty()) << "without a script it still clears";

    quarn::core::RefPtr<NotingScript> script = new NotingScript;
    pass->setScript(script.get());
    renderer->renderScene(m_scene.get(), m_camera.get());
    // Just one call, as the first rendering took place before the script was set.
    ASSERT_EQ(script->calls, std::vector<std::string>{"render"});
    ASSERT_EQ(script->arguments.size(), 2u);
    EXPECT_EQ(script->arguments[0].getPointer<quarn::render::Renderer>(), renderer.get());
    EXPECT_EQ(script->arguments[1].getPointer<quarn::objects::Camera>(), m_camera.get());

    // Compiled, nothing calls the script, and the pass says so once.
    quarn::test::LogCapture log;
    quarn::render::backend::CommandList commands;
    pass->compile(commands);
    pass->compile(commands);
    // Both compiles append to the same list, giving six commands in total, while the message
    // appears only once.
    EXPECT_EQ(commands.size(), 6u);
    EXPECT_EQ(log.count("draws its effect only when drawn directly"), 1u);
    EXPECT_EQ(script->calls.size(), 1u);
    script->arguments.clear(); // they hold the renderer, which holds the script
}

} // namespace
} // namespace quarn::fx
