/*
 * Shows pop-up words in a fake level and follows them from the first frame to their removal. The
 * fixture registers small word scenes and a material as resources and puts the wanted height into
 * a settings layer of its own; each word shown becomes a child of the level's fluff scene. The
 * level's clock then drives two things: the scheduler, which runs a word's steps, and the render
 * updateables, which move the time uniform behind its fade. The height is remembered between
 * calls, so the fixture resets it before and after each test.
 */
#include "apps/pebblewick/fx/typo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "apps/pebblewick/kernel/settings.h"
#include "apps/pebblewick/settings/settingscontainer.h"
#include "apps/pebblewick/settings/settingsregistry.h"
#include "quarn/assets/defaultresource.h"
#include "quarn/assets/resourcemanager.h"
#include "quarn/graphics/shader.h"
#include "quarn/graphics/shaderprogramstate.h"
#include "quarn/graphics/timeuniform.h"
#include "quarn/math/frustum.h"
#include "quarn/objects/grid.h"
#include "tests/apps/pebblewick/fakelevel.h"
#include "tests/support/logcapture.h"

namespace quarn::pebblewick {
namespace {

using quarn::graphics::uniforms::TimeUniform;
using quarn::math::Vector;
using quarn::objects::Node;
using quarn::objects::NodeRefPtr;

// Wraps the object in a resource so that showTypo can find it by key, just as it would find a
// loaded one.
void registerData(const std::string& key, quarn::core::RefCounted* data)
{
    quarn::core::RefPtr<quarn::assets::DefaultResource> resource(new quarn::assets::DefaultResource());
    resource->setData(data, 0);
    quarn::assets::ResourceManager::instance().registerResource(key, resource.get());
}

// A word scene: an empty root whose second child holds a quad of the given
// height; a material whose shader has a program state of its own.
class TypoTest : public ::testing::Test
{
protected:
    TypoTest()
    {
        registerData("typotest.word", wordScene(1.0f).get());
        registerData("typotest.flat", wordScene(0.0f).get());
        registerData("typotest.empty", NodeRefPtr(new Node()).get());
        // The material gets its program state before any word is shown, so a test can check later
        // that no time uniform was added to it.
        material->getOrCreateShaderProgramState();
        registerData("typotest.material", material.get());
        // A height remembered from an earlier test would win over the layer pushed next, so it is
        // dropped first.
        resetTypoHeight();
        registry().pushLayer("typotest").setValue("typo.height", "0.05");
        // The viewport has to agree with the 800 by 600 that screenHeight projects with.
        level.camera->setWidth(800.0f);
        level.camera->setHeight(600.0f);
    }
    ~TypoTest() override
    {
        // Takes off the one layer the constructor pushed. A test that changes layers must
        // therefore leave exactly one of this name behind.
        registry().popLayer("typotest");
        resetTypoHeight();
    }

    static settings::SettingsRegistry& registry() { return kernel::Settings::registryMutable(); }

    static NodeRefPtr wordScene(float height)
    {
        NodeRefPtr root(new Node());
        // The first child stays empty, so code that takes the first child instead of the second
        // finds no visual.
        root->addChild(new Node());
        NodeRefPtr word(new Node());
        word->setVisual(new quarn::objects::Grid(3.0f, height, 2, 2));
        root->addChild(word.get());
        return root;
    }

    void show(const Vector& position, const std::string& word = "typotest.word",
              const std::string& materialKey = "typotest.material")
    {
        showTypo(word, materialKey, level.camera->translationAbsolute(), position, *level.camera);
    }

    // Words are numbered in the order they were shown, but the numbers move up once an earlier
    // word has gone. A bad index throws instead of reading past the end.
    Node* shown(std::size_t index) const { return level.fluffScene->getChildren().at(index).get(); }

    static TimeUniform* clockOf(Node& node)
    {
        // Gives null if the material is no shader or has no uniform called time. The node itself
        // must have a visual, and the shader a program state.
        auto* shader = dynamic_cast<quarn::graphics::Shader*>(node.getVisual()->getMaterial());
        return shader ? dynamic_cast<TimeUniform*>(
                            shader->getShaderProgramState()->getFragmentUniformByName("time"))
                      : nullptr;
    }

    // The word's height on screen in pixels.
    float screenHeight(Node& node)
    {
        Vector minimum, maximum;
        node.getBoundingBox(minimum, maximum);
        const Vector centre = node.translationAbsolute();
        const quarn::math::Matrix identity;
        auto project = [&](float y) {
            return quarn::math::Frustum::viewportProjection(Vector(centre.x, y, centre.z), identity,
                                                            level.camera->viewMatrix(),
                                                            level.camera->projectionMatrix(), 800, 600);
        };
        // Screen rows grow downwards, so the lower edge has the larger y and the difference is
        // positive.
        return project(minimum.y).y - project(maximum.y).y;
    }

    quarn::graphics::ShaderRefPtr material{new quarn::graphics::Shader()};
    test::FakeLevel level;
    // The control takes the level's address, so it is declared after the level and destroyed
    // before it.
    test::FakeStageControl control{&level};
};

TEST_F(TypoTest, WordsNearAndFarAreEquallyHighAndFaceTheEye)
{
    show(Vector(0.0f, 0.0f, -10.0f));
    show(Vector(0.0f, 0.0f, -60.0f));
    ASSERT_EQ(level.fluffScene->getChildren().size(), 2u);
    Node& near = *shown(0);
    Node& far = *shown(1);
    EXPECT_EQ(near.getName(), "typotest.word");
    EXPECT_EQ(near.getShadowMode(), Node::SHADOW_CASTER);
    // The second word is 60 units away against 10, so equal height on screen needs about six times
    // the scale; five leaves room for a small difference.
    EXPECT_GT(far.getScale().x, 5.0f * near.getScale().x) << "farther words are made larger";
    const float nearHeight = screenHeight(near);
    EXPECT_NEAR(nearHeight, screenHeight(far), 0.01f * nearHeight);

    // Off to the side, the word's front turns to the eye, not along the view.
    show(Vector(20.0f, 0.0f, -20.0f));
    // The fourth component 0 makes this a direction, which is only rotated. The word's front is
    // its local z axis.
    const Vector front = shown(2)->rotationAbsolute().rotate(Vector(0.0f, 0.0f, 1.0f, 0.0f));
    const Vector toEye = Vector(-20.0f, 0.0f, 20.0f);
    // The way from the word back to the eye at the origin is (-20, 0, 20), and its length is the
    // root of 400 + 400.
    const float length = std::sqrt(800.0f);
    EXPECT_NEAR(front.x, toEye.x / length, 1e-4f);
    EXPECT_NEAR(front.y, 0.0f, 1e-4f);
    EXPECT_NEAR(front.z, toEye.z / length, 1e-4f);
}

TEST_F(TypoTest, WordsFadeOnTheirOwnClocksAndGoAfterOneAndAHalfSeconds)
{
    show(Vector(0.0f, 0.0f, -10.0f));
    show(Vector(1.0f, 0.0f, -10.0f));
    TimeUniform* first = clockOf(*shown(0));
    TimeUniform* second = clockOf(*shown(1));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(material->getShaderProgramState()->getFragmentUniformByName("time"), nullptr)
        << "the shared shader stays as it was";

    // Frames of 1/16 s; the scheduler runs before the render updateables,
    // as in a stage's frame.
    double time = 0.0;
    // The first frame is at time 0 and has no length: it starts the words and puts their clocks
    // among the render updateables without moving them on.
    level.advanceTo(time);
    EXPECT_TRUE(level.renderUpdateables.contains(first));
    // 1/16 is exact in binary, so the sum gathers no rounding error and the loop stops right on
    // the end time. That holds as long as the end is a multiple of 1/16, as 0.6875 = 11/16 is.
    auto runTo = [&](double end) {
        while (time < end)
            level.advanceTo(time += 0.0625);
    };
    runTo(0.5);
    show(Vector(2.0f, 0.0f, -10.0f));
    TimeUniform* late = clockOf(*shown(2));
    runTo(0.6875);
    EXPECT_FLOAT_EQ(first->getTime(), 0.6875f);
    EXPECT_FLOAT_EQ(late->getTime(), 0.1875f) << "the late word runs its own fade";
    runTo(1.25);
    // The scheduler turns the fade round at 0.75 s before the clock moves in that frame. The clock
    // thus peaks at 0.6875 and takes nine steps back by 1.25 s: 0.6875 - 0.5625 = 0.125.
    EXPECT_FLOAT_EQ(first->getTime(), 0.125f) << "falling back since 0.75 s";
    // Shown at 0.5 s, this word was started by the next frame, at 0.5625 s. It has had twelve
    // steps of 1/16 by now and turns round one frame later.
    EXPECT_FLOAT_EQ(late->getTime(), 0.75f);
    runTo(1.5);
    ASSERT_EQ(level.fluffScene->getChildren().size(), 1u) << "the first two went after 1.5 s";
    EXPECT_EQ(clockOf(*shown(0)), late);
    EXPECT_FALSE(level.renderUpdateables.contains(first));
    // Counted from its start at 0.5625 s, the late word's 1.5 s are over at 2.0625 s.
    runTo(2.0625);
    EXPECT_TRUE(level.fluffScene->getChildren().empty());
    EXPECT_TRUE(level.scheduler->getTasks().empty());
}

TEST_F(TypoTest, ClearingTheSchedulerTakesTheWordsAway)
{
    show(Vector(0.0f, 0.0f, -10.0f));
    // One frame has to run first so that the clock is among the render updateables. At 0.1 s the
    // word is far from its end, so its removal below comes from clearing the tasks and not from
    // the last step.
    level.advanceTo(0.1);
    TimeUniform* clock = clockOf(*shown(0));
    level.scheduler->clear();
    EXPECT_TRUE(level.fluffScene->getChildren().empty());
    EXPECT_FALSE(level.renderUpdateables.contains(clock));
}

TEST_F(TypoTest, WordsThatCannotBeBuiltAreSkippedWithAWarning)
{
    struct Case
    {
        const char* word;
        const char* material;
        const char* why;
    };
    const Case cases[] = {
        {"typotest.nothere", "typotest.material", "no such word"},
        {"typotest.empty", "typotest.material", "the word has no visual"},
        {"typotest.word", "typotest.nomaterial", "no material 'typotest.nomaterial'"},
        {"typotest.flat", "typotest.material", "the word has no height"},
        {"typotest.word", "typotest.material", "the camera has no viewport"},
    };
    for (const Case& c : cases) {
        // The viewport is not put back afterwards, so this case has to stay last; the ones before
        // it need a working camera.
        if (std::string(c.why) == "the camera has no viewport") {
            level.camera->setWidth(0.0f);
            level.camera->setHeight(0.0f);
        }
        // A fresh capture per case keeps the warning of an earlier case from passing for this one.
        quarn::test::LogCapture log;
        show(Vector(0.0f, 0.0f, -10.0f), c.word, c.material);
        EXPECT_TRUE(log.contains(std::string("Pop-up '") + c.word + "' skipped: " + c.why)) << log.text();
        EXPECT_TRUE(level.fluffScene->getChildren().empty()) << c.word;
        EXPECT_TRUE(level.scheduler->getTasks().empty()) << c.word;
    }
}

TEST_F(TypoTest, TheHeightIsReadOnceUnlessItIsZero)
{
    registry().popLayer("typotest");
    // An empty layer replaces the fixture's, so the height is missing while the destructor still
    // finds a layer to pop. The later steps swap layers in the same way.
    registry().pushLayer("typotest");
    show(Vector(0.0f, 0.0f, -10.0f));
    EXPECT_EQ(shown(0)->getScale().x, 0.0f) << "a missing height gives words no size";
    registry().popLayer("typotest");
    registry().pushLayer("typotest").setValue("typo.height", "0.05");
    show(Vector(0.0f, 0.0f, -10.0f));
    const float scale = shown(1)->getScale().x;
    EXPECT_GT(scale, 0.0f) << "read again while it was 0";
    registry().popLayer("typotest");
    // Ten times the height: if the setting were read again, the scale would grow with it and the
    // last check would fail.
    registry().pushLayer("typotest").setValue("typo.height", "0.5");
    show(Vector(0.0f, 0.0f, -10.0f));
    EXPECT_EQ(shown(2)->getScale().x, scale) << "a valid height is kept for the run";
}

} // namespace
} // namespace quarn::pebblewick
