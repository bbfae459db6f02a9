#pragma once

// The antagonist on the world's Bullet test stage: a generated Cal3D
// character as its model "ghorm" (the poses and face meshes it plays, over
// a box that gives it its height), portals, and the player with its camera
// shake and input controllers.

#include <string>
#include <vector>

#include "apps/pebblewick/actor/behavior.h"
#include "apps/pebblewick/ghorm/ghorm.h"
#include "apps/pebblewick/ghorm/ghormanimationcontroller.h"
#include "apps/pebblewick/ghorm/ghormportal.h"
#include "quarn/graphics/image.h"
#include "quarn/graphics/texture.h"
#include "quarn/logic/actionqueue.h"
#include "quarn/math/axisalignedbox.h"
#include "quarn/objects/mesh.h"
#include "tests/apps/pebblewick/cal3dcharactergenerator.h"
#include "tests/apps/pebblewick/pellix/pellixtestsupport.h"
#include "tests/support/stubdeviceobjects.h"

namespace quarn::pebblewick::test {

// The antagonist's generated model: a spine and a head, the meshes its
// face and its hidden mesh name, and every pose it plays.
inline CharacterDescription ghormCharacter()
{
    CharacterDescription d;
    d.bones = {{"root", -1, Vector(0.0f, 0.0f, 0.0f)},
               {"spine", 0, Vector(0.0f, 0.5f, 0.0f)},
               {"head", 1, Vector(0.0f, 0.4f, 0.0f)}};
    d.meshes = {"mghormbody", "mghormeyeL", "mghormeyeR", "mghormmouth", Ghorm::HIDDEN_MESH};
    d.animations = ghorm::GhormAnimationController::animationNames();
    return d;
}

// A behaviour that counts its updates and finishes after a number of them;
// it records its releases in a shared log.
class CountingBehavior : public actor::Behavior
{
public:
    CountingBehavior(std::string label, int updatesToFinish, std::vector<std::string>& log)
        : Behavior(0, 0), m_label(std::move(label)), m_updatesToFinish(updatesToFinish), m_log(&log)
    {
    }
    CountingBehavior(const CountingBehavior& other) = default;

    bool isFinished() const override { return updates >= m_updatesToFinish; }
    void releaseStones() override { m_log->push_back("release " + m_label); }
    Behavior* clone() const override { return new CountingBehavior(*this); }
    void update(double, double) override
    {
        ++updates;
        m_log->push_back("update " + m_label);
    }

    int updates = 0;

private:
    std::string m_label;
    int m_updatesToFinish;
    std::vector<std::string>* m_log;
};

class GhormFixture : public PellixFixture
{
protected:
    void SetUp() override
    {
        PellixFixture::SetUp();
        // The character material's programs and its no-shadow texture.
        quarn::assets::ResourceManager& assets = quarn::assets::ResourceManager::instance();
        for (const char* program : {"pellix_vp.cg", "pellix_fp.cg"})
            if (!assets.getResource(program))
                assets.registerResource(program, quarn::test::stubProgram().get());
        if (!assets.getResource("white.dds")) {
            const unsigned char texel[4] = {255, 255, 255, 255};
            const quarn::graphics::Image image(texel, 1, 1, quarn::graphics::PixelFormat::RGBA8888);
            assets.registerResource("white.dds",
                                    quarn::graphics::Texture::loadFromBuffer(image, "white.dds", 0).get());
        }
        // Resources keep the first registration of a name: every test
        // shares one model node and sets it up afresh.
        quarn::assets::ResourceManager& resources = quarn::assets::ResourceManager::instance();
        ghormModel = resources.getResourceAs<quarn::objects::Node>(Ghorm::MODEL);
        if (!ghormModel) {
            ghormModel = new quarn::objects::Node;
            RefPtr<NodeResource> resource = new NodeResource(ghormModel.get());
            resources.registerResource(Ghorm::MODEL, resource.get());
        }
        ghormModel->setName("ghormmodel");
        while (!ghormModel->getChildren().empty())
            ghormModel->removeChild(ghormModel->getChildren().back().get());
        quarn::core::RefPtr<quarn::objects::Mesh> mesh = new quarn::objects::Mesh;
        mesh->addController(Cal3DCharacterGenerator::controller(ghormCharacter()).get());
        ghormModel->setVisual(mesh.get());
        ghormModel->addChild(boxNode(Vector(0.0f, 0.0f, 0.0f), 0.45f, "ghormbody").get());
    }

    void TearDown() override
    {
        for (const auto& ghorm : ghorms)
            ghorm->clearStates();
        ghorms.clear();
        PellixFixture::TearDown();
    }

    RefPtr<Ghorm> addGhorm(const Vector& at)
    {
        RefPtr<Ghorm> ghorm = new Ghorm;
        ghorm->setResetPosition(at);
        EXPECT_TRUE(world->addEntity(ghorm.get()));
        ghorms.push_back(ghorm);
        return ghorm;
    }

    // A portal box 2 units across around the point.
    RefPtr<GhormPortal> addPortal(std::int32_t number, const Vector& at, std::int32_t next = -1)
    {
        RefPtr<GhormPortal> portal = new GhormPortal;
        portal->setPortalId(number);
        portal->setNextPortalId(next);
        portal->setAabox(quarn::math::AxisAlignedBox(Vector(-1.0f, -1.0f, -1.0f), Vector(1.0f, 1.0f, 1.0f)));
        portal->setPosition(at);
        portal->setName("portal" + std::to_string(number));
        EXPECT_TRUE(world->addEntity(portal.get()));
        return portal;
    }

    // The world's steps, each followed by the actions it queued, as a
    // stage's frame performs them.
    void step(int count = 1)
    {
        for (int i = 0; i < count; ++i) {
            PellixFixture::step();
            quarn::logic::ActionQueue::instance().process();
        }
    }

    // Physics, the world and the scene at fixed steps until the predicate
    // holds or the steps run out; the steps taken.
    template <class Done> int stepUntil(Done done, int limit)
    {
        int steps = 0;
        while (steps < limit && !done()) {
            step();
            ++steps;
        }
        return steps;
    }

    quarn::objects::NodeRefPtr ghormModel;
    std::vector<RefPtr<Ghorm>> ghorms;
};

} // namespace quarn::pebblewick::test
