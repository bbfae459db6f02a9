#pragma once

// The creature on the world's Bullet test stage: a generated Cal3D model
// with its face meshes and eight animations, the test entity script run by
// Lua when the creature enters the world, the player, holes and a flat
// navigation mesh.

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "apps/pebblewick/dottie/dottie.h"
#include "apps/pebblewick/dottie/dottieanimationcontroller.h"
#include "apps/pebblewick/dottie/dottiestates.h"
#include "apps/pebblewick/model/dottiehole.h"
#include "apps/pebblewick/model/navigation.h"
#include "apps/pebblewick/model/statical.h"
#include "apps/pebblewick/model/waypoint.h"
#include "quarn/math/axisalignedbox.h"
#include "quarn/modules/lua/luascript.h"
#include "quarn/objects/mesh.h"
#include "quarn/objects/submesh.h"
#include "tests/apps/pebblewick/cal3dcharactergenerator.h"
#include "tests/apps/pebblewick/pellix/pellixtestsupport.h"

namespace quarn::pebblewick::test {

// The creature's generated model: a head above the root, its face meshes
// and every animation its states play, a second long each.
inline CharacterDescription dottieCharacter()
{
    CharacterDescription d;
    d.bones = {{"root", -1, Vector(0.0f, 0.0f, 0.0f)}, {"head", 0, Vector(0.0f, 1.0f, 0.0f)}};
    d.meshes = {"mdottiebody", "mdottieeyel", "mdottieeyer", "mdottiemouth"};
    d.animations = {"dottiewalk",  "dottieidle",  "dottiestar",   "dottiecovered",
                    "dottiethrow", "dottiecover", "dottieshowup", "dottiejump"};
    return d;
}

class DottieFixture : public PellixFixture
{
protected:
    static constexpr float R = 6.0f;

    void SetUp() override
    {
        PellixFixture::SetUp();
        // Everything of these small levels stays switched on.
        settingsRegistry().setValue("camera.clip", "1000");
        // The hole shuffles and the sight rays repeat from run to run.
        std::srand(11);
        quarn::modules::ai::rayTesterRandom().setState(11);
        quarn::assets::ResourceManager& resources = quarn::assets::ResourceManager::instance();
        dottieModel = resources.getResourceAs<quarn::objects::Node>("dottie");
        if (!dottieModel) {
            dottieModel = new quarn::objects::Node;
            RefPtr<NodeResource> resource = new NodeResource(dottieModel.get());
            resources.registerResource("dottie", resource.get());
        }
        dottieModel->setName("dottiemodel");
        const CharacterDescription d = dottieCharacter();
        quarn::cal3d::Cal3DAnimationControllerRefPtr cal3d = Cal3DCharacterGenerator::controller(d);
        RefPtr<quarn::objects::Mesh> mesh = new quarn::objects::Mesh;
        for (std::size_t i = 0; i < d.meshes.size(); ++i)
            mesh->addSubMesh(RefPtr<quarn::objects::SubMesh>(new quarn::objects::SubMesh).get());
        mesh->addController(cal3d.get());
        dottieModel->setVisual(mesh.get());

        // The stage runs the creature's entity scripts from the test data.
        stage.onCall([this](const TestStage::Call& call) {
            std::ifstream in(scriptFolder + "/" + call.script);
            if (!in)
                throw std::runtime_error("no script " + call.script);
            std::stringstream code;
            code << in.rdbuf();
            quarn::lua::LuaScriptRefPtr script = new quarn::lua::LuaScript;
            script->loadString(code.str(), call.script.c_str());
            script->run();
            script->callFunction(call.function, call.arguments.data(), int(call.arguments.size()));
        });
    }

    void TearDown() override
    {
        stage.onCall(nullptr);
        world->removeAllEntities();
        dottieModel->setVisual(nullptr);
        PellixFixture::TearDown();
    }

    // A creature at the point whose script starts it in the state named
    // ("idle", "walk" ...; none for no script at all).
    RefPtr<Dottie> addDottie(const Vector& at, const std::string& first = "idle", float range = R)
    {
        RefPtr<Dottie> creature = new Dottie;
        creature->setName("dottie" + std::to_string(++m_count));
        creature->setRange(range);
        creature->setResetPosition(at);
        if (!first.empty()) {
            creature->setEntityScript("dottiewaypoints.lua");
            creature->setScriptParameter(first);
        }
        EXPECT_TRUE(world->addEntity(creature.get()));
        return creature;
    }

    RefPtr<DottieHole> addHole(const Vector& at, float half = 0.75f)
    {
        RefPtr<DottieHole> hole = new DottieHole;
        hole->setAabox(quarn::math::AxisAlignedBox(-half, -2.0f, -half, half, 2.0f, half));
        hole->setPosition(at);
        EXPECT_TRUE(world->addEntity(hole.get()));
        return hole;
    }

    // A flat piece of level 2 x half wide with a navigation box over it.
    RefPtr<Navigation> addNavigationFloor(float half = 20.0f)
    {
        RefPtr<Statical> ground = new Statical;
        quarn::objects::NodeRefPtr node = new quarn::objects::Node(quarn::bullet::test::floorMesh(half, 8).get());
        node->setName("ground");
        ground->setNode(node.get());
        world->addEntity(ground.get());
        RefPtr<Navigation> navigation = new Navigation;
        navigation->setAabox(quarn::math::AxisAlignedBox(-half, -3.0f, -half, half, 3.0f, half));
        world->addEntity(navigation.get());
        EXPECT_NE(navigation->getNavMesh(), nullptr);
        return navigation;
    }

    // The player standing at the point (its node and body placed there).
    RefPtr<Pellix> placePlayer(const Vector& at)
    {
        if (!player)
            player = addPellix(at);
        player->getCharacterController()->warp(at);
        player->getNode()->setTranslation(at);
        return player;
    }

    // One world frame with the player held where it stands.
    void frame(int count = 1)
    {
        for (int i = 0; i < count; ++i) {
            const Vector at = player ? player->getNode()->getTranslation() : Vector();
            step();
            if (player) {
                player->getCharacterController()->warp(at);
                player->getNode()->setTranslation(at);
            }
        }
    }

    static bool in(Dottie& creature, Dottie::States index) { return creature.stateIs(index); }

    quarn::objects::NodeRefPtr dottieModel;
    RefPtr<Pellix> player;
    // Where the creature's entity scripts are; each test file sets it from
    // the test data folder it is given.
    std::string scriptFolder;

private:
    int m_count = 0;
};

} // namespace quarn::pebblewick::test
