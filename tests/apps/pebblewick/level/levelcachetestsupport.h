#pragma once

// What the level cache's tests share: a working directory with the game's
// asset folders, a world model over the null physics, the recording display,
// and a small level made in code.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "apps/pebblewick/kernel/modeflags.h"
#include "apps/pebblewick/level/levelserialization.h"
#include "apps/pebblewick/model/genericentity.h"
#include "apps/pebblewick/model/statical.h"
#include "apps/pebblewick/model/worldmodel.h"
#include "apps/pebblewick/renderer/lodnode.h"
#include "quarn/assets/assetmanager.h"
#include "quarn/assets/providers/filesystemprovider.h"
#include "quarn/graphics/display.h"
#include "quarn/objects/box.h"
#include "quarn/objects/mesh.h"
#include "quarn/objects/node.h"
#include "quarn/objects/submesh.h"
#include "quarn/physics/nullspace.h"
#include "quarn/reflect/containerannotation.h"
#include "quarn/reflect/property.h"
#include "quarn/reflect/type.h"
#include "quarn/reflect/value.h"
#include "tests/apps/pebblewick/kernel/userfilesfixture.h"
#include "tests/quarn/objects/primitivefixture.h"
#include "tests/quarn/reflectors/pebblewick/entityroundtrip.h"

namespace quarn::pebblewick::test {

// Every written value property reads as the original's; objects, the world
// (which lists the entity again), the identifier (compared apart) and
// containers aside.
inline void expectPropertiesEqual(Entity& original, Entity& copy)
{
    expectWrittenPropertiesEqual(original, copy, "worldModel");
}

// A level as code fills it: the level node "level" with a mesh node "rock"
// and a plain node "cliff" holding a mesh node "ledge"; a statical on
// "rock", a generic entity on "ledge", and a generic entity "outside"
// whose node is not in the level's tree.
struct CodeLevel
{
    quarn::objects::NodeRefPtr levelNode;
    quarn::objects::NodeRefPtr outsideNode;

    static quarn::objects::MeshRefPtr boxMesh(float size)
    {
        quarn::core::RefPtr<quarn::objects::Box> box = new quarn::objects::Box(size);
        box->updateMeshIfDirty();
        quarn::objects::MeshRefPtr mesh = new quarn::objects::Mesh;
        mesh->loadVisual(box.get());
        mesh->setMaterial(nullptr);
        for (const quarn::objects::SubMeshRefPtr& subMesh : mesh->getSubMeshes())
            subMesh->setMaterial(nullptr);
        return mesh;
    }

    void fill(WorldModel& world)
    {
        levelNode = new quarn::pebblewick::renderer::LODNode;
        levelNode->setName("level");
        quarn::objects::Node* rock =
            quarn::objects::Node::createChild("rock", levelNode.get(), boxMesh(1.0f).get());
        quarn::objects::Node* cliff = quarn::objects::Node::createChild("cliff", levelNode.get(), nullptr);
        quarn::objects::Node* ledge = quarn::objects::Node::createChild("ledge", cliff, boxMesh(2.0f).get());
        outsideNode = new quarn::objects::Node;
        outsideNode->setName("outsideNode");

        quarn::core::RefPtr<Statical> statical = new Statical;
        statical->setNode(rock);
        statical->setName("rock");
        statical->setMass(12.5f);
        statical->setNoLOD(true);
        world.addEntity(statical.get());
        quarn::core::RefPtr<GenericEntity> onLedge = new GenericEntity;
        onLedge->setType("marker");
        onLedge->setNode(ledge);
        onLedge->setName("ledge");
        onLedge->setEntityScript("ledge.lua");
        world.addEntity(onLedge.get());
        quarn::core::RefPtr<GenericEntity> outside = new GenericEntity;
        outside->setType("marker");
        outside->setNode(outsideNode.get());
        outside->setName("outside");
        world.addEntity(outside.get());
    }
};

// Runs in a working directory of its own with "assets/bin/level" and a
// scene folder, both searched by the asset manager, and a world model.
class LevelCacheTest : public quarn::test::UserFilesTest
{
protected:
    void SetUp() override
    {
        UserFilesTest::SetUp();
        quarn::graphics::Display::setInstance(new quarn::objects::test::CacheReportingDisplay);
        std::filesystem::create_directories(work / "assets/bin/level");
        std::filesystem::create_directories(work / "assets/levels/test");
        quarn::assets::AssetManager::instanceMutable().unregisterAllProviders();
        m_space = new quarn::physics::NullSpace;
        m_world = std::make_unique<WorldModel>(m_space.get());
        m_wasNonInteractive = kernel::isNonInteractive;
        kernel::isNonInteractive = true;
    }

    void TearDown() override
    {
        kernel::isNonInteractive = m_wasNonInteractive;
        if (m_other)
            m_other->shutdown();
        m_other.reset();
        m_world->shutdown();
        m_world.reset();
        quarn::assets::AssetManager::instanceMutable().unregisterAllProviders();
        quarn::graphics::Display::destroyDisplay();
        UserFilesTest::TearDown();
    }

    // The asset folders, searched from now on; a provider scans its folder
    // at its first search.
    void searchAssetFolders()
    {
        auto& manager = quarn::assets::AssetManager::instanceMutable();
        manager.registerProvider(new quarn::assets::providers::FileSystemProvider("assets/levels/test"));
        manager.registerProvider(new quarn::assets::providers::FileSystemProvider("assets/bin"));
    }

    WorldModel& world() { return *m_world; }
    // A second world, for reading back what the first one wrote.
    WorldModel& otherWorld()
    {
        if (!m_other)
            m_other = std::make_unique<WorldModel>(m_space.get());
        return *m_other;
    }

    static std::vector<std::string> entityNames(const WorldModel& world)
    {
        std::vector<std::string> names;
        for (const EntityRefPtr& entity : world.getEntities())
            names.push_back(entity->getName());
        return names;
    }

private:
    quarn::core::RefPtr<quarn::physics::Space> m_space;
    std::unique_ptr<WorldModel> m_world;
    std::unique_ptr<WorldModel> m_other;
    bool m_wasNonInteractive = false;
};

} // namespace quarn::pebblewick::test
