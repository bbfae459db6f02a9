/*
 * Checks the behaviour shared by entities in a test world: ids, cloning, names, scripts, bodies,
 * contacts, listeners, body snapshots and materials. Entities get a node and settings first and
 * enter the world next, which is when the node is hung in the scene, the init script runs and the
 * material is applied. Stepping the stage then moves the bodies, and contacts reach the handlers
 * of dynamic bodies. Several tests touch state that outlives them, such as the id counter and the
 * asset and resource managers, and put it back at the end.
 */
#include "apps/pebblewick/model/entity.h"

#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>
#include <lua.hpp>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "apps/pebblewick/materials/scriptmaterial.h"
#include "quarn/assets/assetmanager.h"
#include "quarn/assets/providers/virtualassetprovider.h"
#include "quarn/assets/resource.h"
#include "quarn/assets/resourcemanager.h"
#include "quarn/assets/resourceprovider.h"
#include "quarn/core/controller.h"
#include "quarn/modules/bullet/bulletbody.h"
#include "quarn/physics/rigidbodycontroller.h"
#include "tests/apps/pebblewick/model/worldtestsupport.h"
#include "tests/support/logcapture.h"
#include "tests/support/materialresource.h"

namespace quarn::pebblewick::test {
namespace {

using quarn::bullet::BulletBody;

class CountingController : public quarn::core::Controller
{
public:
    void evaluate(double, double) override { ++evaluations; }
    Controller* clone() const override { return new CountingController(*this); }
    int evaluations = 0;
};

// Counts its calls; an optional action runs inside the call and may touch
// the handler afterwards, as a real handler would.
class CountingHandler : public Entity::ContactHandler
{
public:
    void handleContact(Entity* other, const Entity::ContactList& contacts) override
    {
        if (action)
            action(other);
        // These writes come after the action, which may have taken the handler off its entity.
        // Whoever makes the call therefore has to hold a reference to the handler until it
        // returns.
        ++calls;
        lastOther = other;
        lastCount = contacts.size();
    }
    std::function<void(Entity*)> action;
    int calls = 0;
    // Holds no reference, so it is good for comparing with an entity the test still owns and not
    // for reaching into one that may be gone.
    Entity* lastOther = nullptr;
    std::size_t lastCount = 0;
};

class EntityTest : public WorldFixture
{
};

TEST(EntityIdTest, TheCounterOnlyGoesUp)
{
    Entity::resetIdCounterForTests(1);
    RefPtr<TestEntity> first = new TestEntity;
    EXPECT_EQ(first->getId(), 1u);
    // Setting an id at or above the counter moves the counter just past it: 41 makes the next new
    // entity 42, which in turn leaves 43.
    first->setId(41);
    EXPECT_EQ(RefPtr<TestEntity>(new TestEntity)->getId(), 42u);
    first->setId(5);
    EXPECT_EQ(first->getId(), 5u);
    EXPECT_EQ(Entity::nextId(), 43u) << "a lower id leaves the counter";

    quarn::test::LogCapture log;
    first->setId(0xFFFFFFFFu);
    EXPECT_EQ(first->getId(), 5u) << "the counter would wrap to 0";
    // Asking for the next id does not use it up: the same 43 comes back as before.
    EXPECT_EQ(Entity::nextId(), 43u);
    EXPECT_TRUE(log.contains("refused"));
    // This is the highest id that can be set, because the counter must still be able to hold the
    // id plus one: 0xFFFFFFFE + 1 = 0xFFFFFFFF.
    first->setId(0xFFFFFFFEu);
    EXPECT_EQ(Entity::nextId(), 0xFFFFFFFFu);
    // The counter is shared by all entities, so it must not stay at the top of its range for the
    // tests that follow.
    Entity::resetIdCounterForTests(1000);
}

TEST_F(EntityTest, ClonesKeepTheIdButNoNodeOrBody)
{
    RefPtr<TestEntity> box = addBox(Vector(0, 5, 0));
    box->setName("rock");
    box->setColliderProxy(boxNode(Vector(0, 0, 0), 0.3f, "proxy").get());
    // The state is set on the body, yet the clone, which has no body, must report it. It therefore
    // has to travel with the entity's own data.
    box->getBody()->setActivationState(quarn::physics::Body::AS_SLEEPING);
    // Taken before cloning to show that a clone draws no new id from the counter and shares the id
    // of its original.
    const std::uint32_t next = Entity::nextId();

    RefPtr<Entity> copy = box->clone();
    EXPECT_EQ(copy->getId(), box->getId());
    EXPECT_EQ(Entity::nextId(), next);
    EXPECT_EQ(copy->getName(), "rock");
    EXPECT_EQ(copy->getNode(), nullptr);
    EXPECT_EQ(copy->getBody(), nullptr);
    ASSERT_NE(copy->getColliderProxy(), nullptr);
    // The proxy node is copied too, so original and clone never share one.
    EXPECT_NE(copy->getColliderProxy(), box->getColliderProxy());
    EXPECT_EQ(copy->getActivationState(), quarn::physics::Body::AS_SLEEPING);
    EXPECT_TRUE(copy->getContactHandlers().empty());
}

TEST_F(EntityTest, NodesNameEntitiesAndNamesRenameNodes)
{
    RefPtr<TestEntity> anonymous = new TestEntity;
    anonymous->setNode(boxNode(Vector(), 0.5f, "stone").get());
    EXPECT_EQ(anonymous->getName(), "stone");
    RefPtr<TestEntity> named = new TestEntity;
    named->setName("keeper");
    named->setNode(boxNode(Vector(), 0.5f, "stone").get());
    EXPECT_EQ(named->getName(), "keeper");
    // After the node is set, the entity's name wins: a rename is passed on to the node. A node's
    // name is taken over only while the entity has none.
    named->setName("renamed");
    EXPECT_EQ(named->getNode()->getName(), "renamed");
}

TEST_F(EntityTest, HiddenReachesTheNodeWhenItEntersAndAtOnceAfter)
{
    RefPtr<TestEntity> entity = new TestEntity;
    entity->setNode(boxNode(Vector()).get());
    entity->setHidden(true);
    // Shows the node again without telling the entity, so that the hidden state checked below can
    // only come from entering the world.
    entity->getNode()->setHidden(false);
    world->addEntity(entity.get());
    EXPECT_TRUE(entity->getNode()->isHidden());
    EXPECT_EQ(entity->getNode()->getParent(), &stage.root());
    entity->setHidden(false);
    EXPECT_FALSE(entity->getNode()->isHidden());
}

TEST_F(EntityTest, EnteringRunsTheInitScriptWithTheEntity)
{
    RefPtr<TestEntity> scripted = new TestEntity;
    scripted->setEntityScript("lamp.lua");
    scripted->setScriptParameter("bright");
    RefPtr<TestEntity> plain = new TestEntity;
    world->addEntity(scripted.get());
    world->addEntity(plain.get());
    // The entity without a script causes no call, and the scripted one is started once. The script
    // parameter is not passed along; the entity is the single argument.
    ASSERT_EQ(stage.calls().size(), 1u);
    EXPECT_EQ(stage.calls()[0].script, "lamp.lua");
    EXPECT_EQ(stage.calls()[0].function, "init");
    ASSERT_EQ(stage.calls()[0].arguments.size(), 1u);
    EXPECT_EQ(stage.calls()[0].arguments[0].getPointer<Entity>(), scripted.get());

    // A script that cannot be found keeps the entity out of the world.
    stage.onCall([](const TestStage::Call&) { throw std::runtime_error("no such file"); });
    RefPtr<TestEntity> broken = new TestEntity;
    broken->setEntityScript("missing.lua");
    // The exception from the script must not leave addEntity: it turns into a false result, and
    // the two entities added earlier stay.
    EXPECT_FALSE(world->addEntity(broken.get()));
    EXPECT_EQ(world->getEntities().size(), 2u);
}

TEST_F(EntityTest, CollidersShapeTheBody)
{
    // A visual whose local box is (-1, 0, -2) to (1, 4, 2).
    const std::vector<float> corners = {-1, 0, -2, 1, 0, -2, -1, 4, -2, 1, 4, -2,
                                        -1, 0, 2,  1, 0, 2,  -1, 4, 2,  1, 4, 2};
    // Twelve triangles, two for each of the six sides of the box.
    const std::vector<std::uint32_t> faces = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                                              2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
    RefPtr<quarn::bullet::test::MeshVisual> visual = new quarn::bullet::test::MeshVisual(corners, faces);
    visual->updateMeshIfDirty();
    RefPtr<quarn::objects::Node> proxy = boxNode(Vector(), 0.2f, "proxy");
    for (const Entity::Collider collider : {Entity::CO_BOX, Entity::CO_CYLINDER, Entity::CO_SPHERE}) {
        for (const bool withProxy : {false, true}) {
            // These entities never enter a world. Their bodies are made and destroyed by hand
            // against the stage's space, so every createBody here needs the matching destroyBody
            // at the end of the round.
            RefPtr<TestEntity> entity = new TestEntity(Entity::AB_AUTOMATIC, Entity::RB_RESET, Entity::BO_STATIC);
            entity->setNode(new quarn::objects::Node(visual.get()));
            entity->setCollider(collider);
            if (withProxy)
                entity->setColliderProxy(proxy.get());
            entity->createBody(&stage.space());
            auto* body = static_cast<BulletBody*>(entity->getBody());
            ASSERT_NE(body, nullptr);
            EXPECT_EQ(body->getReportMask(), 0) << "static bodies report no contacts";
            Vector center;
            const float radius = entity->getNode()->getBoundingSphere(center);
            // A proxy overrides the collider setting: whichever of the three is chosen, the body
            // collides with the proxy's visual.
            if (withProxy) {
                EXPECT_EQ(body->getCollisionVisual(), proxy->getVisual()) << collider;
                EXPECT_NE(body->getShapeType(), BulletBody::SHAPE_BOX) << collider;
            } else if (collider == Entity::CO_BOX) {
                // The half extents are half the size of the visual's local box: (1 - -1) / 2 = 1,
                // (4 - 0) / 2 = 2 and (2 - -2) / 2 = 2.
                const btVector3 half = static_cast<btBoxShape*>(body->shape())->getHalfExtentsWithMargin();
                EXPECT_NEAR(half.x(), 1.0f, 1e-4f);
                EXPECT_NEAR(half.y(), 2.0f, 1e-4f);
                EXPECT_NEAR(half.z(), 2.0f, 1e-4f);
            } else if (collider == Entity::CO_CYLINDER) {
                auto* cylinder = static_cast<btCylinderShape*>(body->shape());
                // The height follows the local box, 4 - 0 = 4, but the radius is that of the
                // node's bounding sphere. Such a sphere has to reach the corners, which lie sqrt(1
                // + 4 + 4) = 3 from the centre, so the cylinder is much wider than the visual.
                EXPECT_NEAR(cylinder->getHalfExtentsWithMargin().y() * 2.0f, 4.0f, 1e-4f);
                EXPECT_NEAR(cylinder->getRadius(), radius, 1e-3f);
            } else {
                EXPECT_NEAR(static_cast<btSphereShape*>(body->shape())->getRadius(), radius, 1e-3f);
            }
            entity->destroyBody(&stage.space());
        }
    }
}

TEST_F(EntityTest, BodiesNeedANodeWithAVisual)
{
    quarn::test::LogCapture log;
    RefPtr<TestEntity> noNode = new TestEntity(Entity::AB_AUTOMATIC, Entity::RB_RESET, Entity::BO_STATIC);
    noNode->setName("ghost");
    // createBody reports failure through the log and by leaving the body null; it does not throw.
    // The two messages tell a missing node from a node without a visual.
    noNode->createBody(&stage.space());
    EXPECT_EQ(noNode->getBody(), nullptr);
    EXPECT_TRUE(log.contains("Entity 'ghost' (testentity) has no Node."));
    RefPtr<TestEntity> noVisual = new TestEntity(Entity::AB_AUTOMATIC, Entity::RB_RESET, Entity::BO_STATIC);
    noVisual->setName("empty");
    noVisual->setNode(new quarn::objects::Node);
    noVisual->createBody(&stage.space());
    EXPECT_EQ(noVisual->getBody(), nullptr);
    EXPECT_TRUE(log.contains("Entity 'empty' (testentity) has no Visual."));
}

TEST_F(EntityTest, DynamicBodiesDriveTheirNodesAndLeaveWithThem)
{
    RefPtr<TestEntity> box = addBox(Vector(0, 5, 0));
    ASSERT_TRUE(box->getBody() && box->getBody()->isDynamic());
    EXPECT_TRUE(stage.space().containsBody(box->getBody()));
    step(30);
    EXPECT_LT(box->getNode()->getTranslation().y, 5.0f);
    world->removeEntity(box.get());
    EXPECT_EQ(box->getBody(), nullptr);
    EXPECT_TRUE(stage.space().getBodies().empty());
    // The controller that moved the node along with the body must go too, or the node would keep
    // following a body that is no longer there. The entity keeps the node itself, only detached
    // from the scene.
    EXPECT_TRUE(box->getNode()->getControllers().empty());
    EXPECT_EQ(box->getNode()->getParent(), nullptr);
}

TEST_F(EntityTest, DisablingTakesTheBodyOutAndEnablingWakesIt)
{
    RefPtr<TestEntity> box = addBox(Vector(0, 0.5f, 0));
    quarn::physics::Body* body = box->getBody();
    // The speed of 3 along x is a marker: if enabling an already enabled entity touched the body,
    // it would be overwritten.
    body->setLinearVelocity(Vector(3, 0, 0, 0));
    box->enable();
    EXPECT_NEAR(body->linearVelocity().x, 3.0f, 1e-5f) << "enabling an enabled entity leaves the body";
    box->disable();
    EXPECT_FALSE(box->isEnabled());
    EXPECT_FALSE(body->isEnabled());
    // Disabling acts on both the body's enabled state and its contact response, and enabling has
    // to undo both.
    EXPECT_TRUE(body->isContactResponseDisabled());
    box->enable();
    EXPECT_TRUE(body->isEnabled());
    EXPECT_FALSE(body->isContactResponseDisabled());
    // Waking replaces the old velocity with a tiny upward one, so the 3 along x is gone and y is
    // 0.01.
    EXPECT_NEAR(body->linearVelocity().y, 0.01f, 1e-5f);
    EXPECT_NEAR(body->linearVelocity().x, 0.0f, 1e-5f);
}

TEST_F(EntityTest, ALooseStaticFallsAtItsFirstContact)
{
    for (const bool collides : {false, true}) {
        RefPtr<TestEntity> floor = addFloor();
        RefPtr<TestEntity> piece = addBox(Vector(0, 3, 0), Entity::BO_STATIC);
        piece->setLoose(true);
        piece->setLooseCollision(collides);
        RefPtr<CountingHandler> handler = new CountingHandler;
        piece->addContactHandler(handler.get());
        // Being loose is not enough to fall. With nothing touching it, the piece must hang in the
        // air as a static body for all 60 steps.
        step(60);
        EXPECT_FALSE(piece->getBody()->isDynamic()) << "nothing touched it yet";

        // The boxes reach 0.5 from their centres, so there is a gap of 4.2 - 3 - 0.5 - 0.5 = 0.2.
        // The hammer first has to drop onto the piece, and that contact sets it loose.
        RefPtr<TestEntity> hammer = addBox(Vector(0, 4.2f, 0));
        step(30);
        ASSERT_TRUE(piece->getBody()->isDynamic()) << collides;
        // The world finds entities by their bodies, so whatever body the piece has after turning
        // dynamic must still lead back to it.
        EXPECT_EQ(world->getEntityByBody(piece->getBody()), piece.get());
        // Without loose collision the piece becomes dynamic but no longer pushes against anything,
        // which lets it sink through the floor in the first round.
        EXPECT_EQ(piece->getBody()->isContactResponseDisabled(), !collides);
        step(120);
        if (collides) {
            EXPECT_NEAR(piece->getNode()->getTranslation().y, 0.5f, 0.1f) << "lies on the floor";
            EXPECT_GT(handler->calls, 0) << "a dynamic body reports its contacts";
        } else {
            EXPECT_LT(piece->getNode()->getTranslation().y, -1.0f) << "falls through everything";
        }
        // Both rounds run in the same world, so the first floor, piece and hammer must go before
        // the second set is placed.
        world->removeAllEntities();
    }
}

TEST_F(EntityTest, StaticBodiesNeverRunTheirHandlersAndAStillStepRunsNone)
{
    RefPtr<TestEntity> floor = addFloor();
    RefPtr<CountingHandler> onFloor = new CountingHandler;
    floor->addContactHandler(onFloor.get());
    // The box starts at the height where it rests on the floor, so the contact is there from the
    // first steps on.
    RefPtr<TestEntity> box = addBox(Vector(0, 0.5f, 0));
    RefPtr<CountingHandler> onBox = new CountingHandler;
    box->addContactHandler(onBox.get());
    RefPtr<CountingController> controller = new CountingController;
    box->addController(controller.get());
    step(10);
    // The floor takes part in the same contact as the box, but static bodies do not report
    // contacts, so its handler stays silent.
    EXPECT_EQ(onFloor->calls, 0);
    ASSERT_GT(onBox->calls, 0);
    EXPECT_EQ(onBox->lastOther, floor.get());
    EXPECT_GT(onBox->lastCount, 0u);

    const int calls = onBox->calls;
    const int evaluations = controller->evaluations;
    // Calls update directly with a step of zero. Contacts are skipped, while controllers are still
    // evaluated once.
    box->update(stage.time(), 0.0);
    EXPECT_EQ(onBox->calls, calls);
    EXPECT_EQ(controller->evaluations, evaluations + 1);
}

TEST_F(EntityTest, HandlersMayRemoveThemselvesOrTheirOwner)
{
    addFloor();
    RefPtr<TestEntity> box = addBox(Vector(0, 0.5f, 0));
    std::vector<std::string> order;
    // Plain pointers are enough here because the box takes the references when the handlers are
    // added. The two lambdas that capture the box hold a reference back to it, a cycle that ends
    // when the handlers are dropped by the end of the test.
    auto* counting = new CountingHandler;
    auto* selfRemoving = new CountingHandler;
    auto* crushing = new CountingHandler;
    counting->action = [&order](Entity*) { order.push_back("counting"); };
    selfRemoving->action = [&order, box, selfRemoving](Entity*) {
        order.push_back("self");
        box->removeContactHandler(selfRemoving);
    };
    crushing->action = [&order, this, box](Entity*) {
        order.push_back("crush");
        world->removeEntity(box.get());
    };
    // Handlers are called from the last added to the first, so the crushing one, added first, runs
    // last. Going backwards also means that a handler removing itself does not shift those still
    // waiting.
    box->addContactHandler(crushing);
    box->addContactHandler(counting);
    box->addContactHandler(selfRemoving);
    // Five steps run, but each name is expected once: the box leaves the world in the first walk,
    // and no later step may reach its handlers.
    step(5);
    // Last to first; the crush ends the walk once its owner has left.
    EXPECT_EQ(order, (std::vector<std::string>{"self", "counting", "crush"}));
    EXPECT_EQ(box->getWorldModel(), nullptr);
    EXPECT_TRUE(box->getContactHandlers().empty());
}

TEST_F(EntityTest, ListenersHearChangesBeforeTheyAreStored)
{
    struct Listener : Entity::PropertyChangeListener
    {
        // What the two pointers mean depends on the property. For the body they are the old and
        // new body themselves, while for the loose flag they point to the bool values and must be
        // read through.
        void propertyChanged(Entity* entity, Entity::Code property, const void* oldValue, const void* newValue) override
        {
            if (property == Entity::PROPERTY_BODY) {
                // True only if the entity still returns the old body during the call, which shows
                // that listeners hear of a change before it is stored.
                bodyStillOld = entity->getBody() == oldValue;
                newBody = newValue;
            } else if (property == Entity::PROPERTY_LOOSE) {
                looseChange = {*static_cast<const bool*>(oldValue), *static_cast<const bool*>(newValue)};
            }
            properties.push_back(property);
        }
        bool bodyStillOld = false;
        const void* newBody = nullptr;
        std::pair<bool, bool> looseChange;
        std::vector<Entity::Code> properties;
    } listener;
    RefPtr<TestEntity> entity = new TestEntity;
    entity->addPropertyChangeListener(&listener);
    // Adding the same listener again must have no effect; otherwise each property would appear
    // twice in the list below.
    entity->addPropertyChangeListener(&listener);
    quarn::physics::BodyRefPtr body = stage.space().createBody();
    entity->setBody(body.get());
    EXPECT_TRUE(listener.bodyStillOld);
    EXPECT_EQ(listener.newBody, body.get());
    entity->setLoose(true);
    EXPECT_EQ(listener.looseChange, std::make_pair(false, true));
    // A new mass is not announced, so it is absent from the expected list.
    entity->setMass(3.0f);
    entity->setHidden(true);
    entity->setLooseCollision(true);
    entity->setNode(new quarn::objects::Node);
    EXPECT_EQ(listener.properties,
              (std::vector<Entity::Code>{Entity::PROPERTY_BODY, Entity::PROPERTY_LOOSE, Entity::PROPERTY_HIDDEN,
                                         Entity::PROPERTY_LOOSE_COLLISION, Entity::PROPERTY_NODE}));
    entity->removePropertyChangeListener(&listener);
    entity->setLoose(false);
    EXPECT_EQ(listener.properties.size(), 5u);
}

TEST_F(EntityTest, SnapshotsFollowTheWorldTime)
{
    RefPtr<TestEntity> box = addBox(Vector(0, 10, 0));
    // Before the first step there is no earlier state, and the previous snapshot equals a default
    // one.
    EXPECT_EQ(box->getPreviousBodyState(), kernel::BodyState());
    step(10);
    const kernel::BodyState current = box->getCurrentBodyState();
    const kernel::BodyState previous = box->getPreviousBodyState();
    EXPECT_DOUBLE_EQ(current.time, world->getFrameTime());
    EXPECT_LT(previous.time, current.time);
    EXPECT_LT(current.position.y, previous.position.y);
    EXPECT_LT(current.linearVelocity.y, 0.0f);
    // Compared exactly, not nearly: the current snapshot has to carry the body's own position with
    // no smoothing in between.
    EXPECT_EQ(current.position.y, box->getBody()->position().y);
    // A rotation times its inverse is the identity, whose w is 1. This shows that the stored
    // inverse belongs to the stored orientation.
    const quarn::math::Quaternion identity = current.orientation * current.inverseOrientation;
    EXPECT_NEAR(identity.w, 1.0f, 1e-5f);
    // Asked again at the same world time, nothing moves on.
    EXPECT_EQ(box->getPreviousBodyState(), previous);
}

using quarn::test::MaterialResource;

TEST_F(EntityTest, EachEntityBindsItsOwnCopyOfAScriptMaterialAndTheResourceKeepsNoNode)
{
    // The script leaves its result in a global, sawNode, which is true when it was handed a node
    // and false when it got nil. The test reads that global back at the end.
    const std::string script = "function initMaterial(shader) end\n"
                               "function customizeMaterial(stage, shader, target, node) sawNode = node ~= nil end\n";
    quarn::assets::providers::VirtualAssetProviderRefPtr assets(new quarn::assets::providers::VirtualAssetProvider);
    assets->addBuffer("entitytest.lua", script.data(), static_cast<std::uint32_t>(script.size()));
    quarn::assets::AssetManager::instanceMutable().registerProvider(assets);
    materials::ScriptMaterialRefPtr material = new materials::ScriptMaterial("entitytest.lua");
    RefPtr<MaterialResource> resource = new MaterialResource(material.get());
    quarn::assets::ResourceManager::instance().registerResource("materials.entitytest", resource.get());

    std::vector<RefPtr<TestEntity>> entities;
    // Two entities use the same resource, so a material shared between them could name at most one
    // of the two nodes and would fail the check below.
    for (float x : {0.0f, 3.0f}) {
        RefPtr<TestEntity> entity = new TestEntity;
        entity->setMaterialName("materials.entitytest");
        entity->setNode(boxNode(Vector(x, 0.0f, 0.0f)).get());
        ASSERT_TRUE(world->addEntity(entity.get()));
        auto* applied = dynamic_cast<materials::ScriptMaterial*>(entity->getNode()->getVisual()->getMaterial());
        ASSERT_NE(applied, nullptr);
        EXPECT_NE(applied, material.get());
        EXPECT_EQ(applied->getNode(), entity->getNode()) << "each entity's material customises for its node";
        entities.push_back(entity);
    }
    EXPECT_EQ(material->getNode(), nullptr) << "the shared resource is bound to no entity";

    // Once the entities and their nodes are gone, the resource builds again
    // (as the next level does) without handing the script a node.
    for (const RefPtr<TestEntity>& entity : entities)
        world->removeEntity(entity.get());
    // Drops the test's own references as well, so that the entities are gone before the shared
    // material is built again.
    entities.clear();
    // Marks the shared material as changed so that the next request for its shader builds it again
    // and runs the script with whatever node it holds, which must be none.
    material->markChanged();
    material->shader();
    // Script materials share one Lua state, so the global set while building can be read here. The
    // value is popped again to leave that shared stack as it was found.
    lua_State* state = materials::ScriptMaterial::sharedScript()->getState();
    lua_getglobal(state, "sawNode");
    EXPECT_FALSE(lua_toboolean(state, -1));
    lua_pop(state, 1);

    // Both managers outlive the test, so the resource and the script provider are taken out again
    // and cannot be found by later tests.
    quarn::assets::ResourceManager::instance().getProviders().back()->removeResource(resource.get());
    quarn::assets::AssetManager::instanceMutable().unregisterProvider(assets.get());
}

} // namespace
} // namespace quarn::pebblewick::test
