/*
 * Checks that the world's entity classes can be found by name, changed through reflected
 * properties, and saved and loaded without loss. The first test compares the registry with a table
 * of names, the second shows that property writes reach the entity's own setters, and the third
 * fills one object of each of six concrete classes and sends it through the binary and the XML
 * format. The comparison there walks the reflected properties, so a property newly registered on
 * one of these classes is looked at without a change to the test, unless one of the skip rules
 * applies.
 */
#include "quarn/reflectors/pebblewick/pebblewickreflectors.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "apps/pebblewick/model/cutscenecamera.h"
#include "apps/pebblewick/model/genericentity.h"
#include "apps/pebblewick/model/scriptentity.h"
#include "apps/pebblewick/model/scripttrigger.h"
#include "apps/pebblewick/model/shadowghostobject.h"
#include "apps/pebblewick/model/statical.h"
#include "quarn/objects/camera.h"
#include "quarn/reflect/enumerationannotation.h"
#include "quarn/reflect/property.h"
#include "quarn/reflect/type.h"
#include "quarn/reflect/value.h"
#include "quarn/serialize/binarysavetoken.h"
#include "quarn/serialize/serializer.h"
#include "quarn/serialize/xmlsavetoken.h"
#include "tests/quarn/reflectors/pebblewick/entityroundtrip.h"
#include "tests/support/reflectedtypes.h"

namespace {

using Expected = quarn::test::ExpectedType;
using quarn::core::RefPtr;
using quarn::pebblewick::Entity;
using quarn::reflect::Value;

TEST(WorldReflectorsTest, LevelFilesAndScriptsFindTheWorldByName)
{
    // A row holds the type name, its bases, its method names, its property names and a closing
    // number. The enumerators of Entity, such as RB_KEEP, stand among its properties, so scripts
    // can read them from the class by name.
    const std::vector<Expected> types = {
        {"quarn::pebblewick::Entity",
         {"quarn::core::RefCounted", "quarn::core::Controllable"},
         {},
         {"node",          "body",           "activationBehaviour", "bodyBehavior",     "updateBehaviour",
          "collider",      "colliderProxy",  "shadowCaster",        "hidden",           "soundConfiguration",
          "id",            "loose",          "looseCollision",      "mass",             "poi",
          "materialName",  "entityScript",   "scriptParameter",     "cantCutText",      "cantPullText",
          "cantRocketizeText", "name",       "groupId",             "physicsSurface",   "resetBehavior",
          "identifier",    "worldModel",     "AB_AUTOMATIC",        "AB_NEVER",         "UB_UPDATE",
          "UB_NOUPDATES",  "RB_RESET",       "RB_KEEP",             "RB_REMOVE",        "CO_NONE",
          "CO_SPHERE",     "CO_BOX",         "CO_CYLINDER",         "CO_TRIMESH",       "BO_NONE",
          "BO_DYNAMIC",    "BO_STATIC"},
         0},
        {"quarn::pebblewick::WorldModel",
         {"quarn::logic::Pacemaker"},
         {"getPellix", "getGhorm", "getItem", "getEntityByName", "backup", "restoreLast", "restoreFirst"},
         {"entities"},
         0},
        {"quarn::pebblewick::trigger::TriggerHandler", {"quarn::core::RefCounted"}, {"canTrigger", "trigger"}, {}, 0},
        {"quarn::pebblewick::Trigger",
         {"quarn::pebblewick::Entity"},
         {},
         {"aabox", "enabled", "position", "orientation", "idString", "nodeName", "inTriggerHandlers",
          "enterTriggerHandlers", "leaveTriggerHandlers", "IDENTIFIER"},
         0},
        {"quarn::pebblewick::ScriptTrigger", {"quarn::pebblewick::Trigger"}, {}, {"event", "parameters"}, 1},
        {"quarn::pebblewick::ScriptEntity", {"quarn::pebblewick::Entity"}, {}, {"lifeTime"}, 1},
        {"quarn::pebblewick::GenericEntity", {"quarn::pebblewick::Entity"}, {}, {"type"}, 1},
        {"quarn::pebblewick::Statical", {"quarn::pebblewick::Entity"}, {}, {"scene", "noLOD", "parentNode"}, 1},
        {"quarn::pebblewick::ShadowGhostObject", {"quarn::pebblewick::Statical"}, {}, {}, 1},
        {"quarn::pebblewick::CutSceneCamera", {"quarn::pebblewick::Entity"}, {}, {"camera"}, 1},
    };
    // EXPECT rather than ASSERT lets the loop go on, so one run reports every missing type.
    for (const Expected& expected : types)
        EXPECT_NE(quarn::test::expectRegistered(expected), nullptr) << expected.name;
    for (const char* alias : {"quarn::pebblewick::EntityRefPtr", "quarn::pebblewick::StaticalRefPtr"})
        EXPECT_NE(quarn::test::namedType(alias), nullptr) << alias;

    quarn::reflect::Type* reset = quarn::test::namedType("quarn::pebblewick::Entity::ResetBehavior");
    ASSERT_TRUE(reset && reset->getEnumerationAnnotation());
    // Pins the number behind the name, so reordering the enumerators shows up here.
    EXPECT_EQ(reset->getEnumerationAnnotation()->getValueByName("RB_REMOVE").getValue<int>(), 2);
    // Lookup goes by exact text, so this spelling has to match the registered one letter for
    // letter.
    EXPECT_NE(quarn::test::namedType("quarn::pebblewick::Entity::ActivationBehavoir"), nullptr);
}

TEST(WorldReflectorsTest, SettersGoThroughTheEntity)
{
    RefPtr<quarn::pebblewick::Statical> piece = new quarn::pebblewick::Statical;
    // The owner is passed as a plain Entity pointer; its dynamic type is still Statical, which is
    // why "scene" can be found on it.
    const Value owner(static_cast<Entity*>(piece.get()));
    quarn::reflect::Type* type = owner.dynamicType();
    quarn::objects::NodeRefPtr node = new quarn::objects::Node;
    // The node gets its name before it is attached, because attaching is the moment when the
    // entity takes the name over.
    node->setName("from the node");
    type->getProperty(owner, "scene")->setValue(owner, Value(node.get()));
    EXPECT_EQ(piece->getNode(), node.get());
    EXPECT_EQ(piece->getName(), "from the node");
    // The name also travels the other way: renaming the entity renames its node. A property that
    // wrote a field directly would leave the node as "from the node".
    type->getProperty(owner, "name")->setValue(owner, Value(std::string("renamed")));
    EXPECT_EQ(node->getName(), "renamed");
    // Read through an Entity pointer, the identifier is still the one of the derived class.
    EXPECT_EQ(type->getProperty(owner, "identifier")->getValue(owner).getValue<quarn::core::Identifier>(),
              quarn::pebblewick::Statical::IDENTIFIER);
    EXPECT_TRUE(type->getProperty(owner, "worldModel")->isReadOnly());
}

// Every entity class survives the level cache: saved and loaded by its
// reflected properties, each one reads back the same.
TEST(WorldReflectorsTest, EveryEntityClassRoundTripsThroughTheSerializer)
{
    using namespace quarn::pebblewick;
    // Fills the fields that the classes share. A property lost in saving comes back with the
    // constructor's default, so a value chosen here reveals the loss only if it differs from that
    // default.
    const auto common = [](Entity& entity) {
        entity.setName("piece");
        entity.setSoundConfiguration("rocky");
        entity.setId(777);
        entity.setMass(4.5f);
        entity.setGroupId(3);
        entity.setPoi(true);
        entity.setShadowCaster(true);
        entity.setLoose(true);
        entity.setCollider(Entity::CO_BOX);
        entity.setBodyBehavior(Entity::BO_STATIC);
        entity.setResetBehavior(Entity::RB_REMOVE);
        entity.setMaterialName("materials.rock");
        entity.setEntityScript("piece.lua");
        entity.setScriptParameter("p=1");
        entity.setCantCutText("No!");
        entity.setCantPullText("Stuck.");
        entity.setCantRocketizeText("Too heavy.");
    };
    // The vector keeps the entities alive once the typed pointers of the inner block are gone.
    std::vector<RefPtr<Entity>> entities;
    {
        RefPtr<Statical> statical = new Statical;
        statical->setNode(new quarn::objects::Node);
        statical->setNoLOD(true);
        entities.push_back(statical);
        // The ghost gets no node, unlike the Statical before it.
        RefPtr<ShadowGhostObject> ghost = new ShadowGhostObject;
        entities.push_back(ghost);
        RefPtr<ScriptTrigger> trigger = new ScriptTrigger;
        trigger->setAabox(quarn::math::AxisAlignedBox(-1, -2, -3, 1, 2, 3));
        trigger->setPosition(quarn::math::Vector(4, 5, 6));
        // A unit quaternion, since 0.36 + 0.64 = 1, so normalizing it would leave it essentially
        // unchanged.
        trigger->setOrientation(quarn::math::Quaternion(0, 0.6f, 0, 0.8f));
        trigger->setIdString("cut1");
        trigger->setNodeName("trigger_node");
        trigger->setTriggerEnabled(false);
        trigger->setEvent("open");
        trigger->addParameter("a");
        trigger->addParameter("b");
        entities.push_back(trigger);
        RefPtr<ScriptEntity> script = new ScriptEntity;
        script->setLifeTime(2.5);
        entities.push_back(script);
        RefPtr<GenericEntity> generic = new GenericEntity;
        generic->setType("rocket");
        entities.push_back(generic);
        RefPtr<CutSceneCamera> camera = new CutSceneCamera;
        camera->setCamera(new quarn::objects::Camera);
        entities.push_back(camera);
    }
    // Runs after the nodes are attached. A Statical takes over its node's name, so naming it
    // earlier could lose "piece".
    for (const RefPtr<Entity>& entity : entities)
        common(*entity);

    for (const bool binary : {true, false}) {
        for (const RefPtr<Entity>& entity : entities) {
            SCOPED_TRACE(Value(entity.get()).dynamicType()->name() + (binary ? " binary" : " xml"));
            // The reference held here keeps the copy alive while the raw pointer and the Value
            // below use it.
            const RefPtr<Entity> held = quarn::pebblewick::test::roundTripEntity(*entity, binary);
            Entity* copy = held.get();
            ASSERT_NE(copy, nullptr);
            const Value original(entity.get());
            const Value reread(copy);
            // The list comes from the dynamic type of the original, so properties of the derived
            // class are compared along with those of Entity.
            for (quarn::reflect::Property* property : original.dynamicType()->getAllProperties(original)) {
                // Static properties belong to the class and say nothing about the copy. Containers
                // have no single value to compare; the trigger's parameters are checked by hand
                // further down.
                if (property->isStatic() || property->getContainerAnnotation())
                    continue;
                const Value before = property->getValue(original);
                const Value after = property->getValue(reread);
                // The copy has its own nodes and cameras, so addresses differ even after a perfect
                // round trip. What must agree is whether there is an object at all.
                if (before.getRefCounted() || after.getRefCounted()) {
                    EXPECT_EQ(before.isNullPointer(), after.isNullPointer()) << property->name();
                    continue;
                }
                // Identifiers are compared as typed values, ahead of the text comparison below.
                if (property->name() == "identifier") {
                    EXPECT_EQ(before.getValue<quarn::core::Identifier>(), after.getValue<quarn::core::Identifier>());
                    continue;
                }
                // Without a writer there is no text to compare, so such properties are passed
                // over, as are null pointers.
                if (before.isNullPointer() || after.isNullPointer() || !before.getWriter())
                    continue;
                // Comparing text avoids needing the C++ type of each property; a mass of 4.5 has
                // to read the same on both sides.
                EXPECT_EQ(before.toString(), after.toString()) << property->name();
            }
            // Covers a container that the loop above skipped, including the order of its elements.
            if (auto* trigger = dynamic_cast<ScriptTrigger*>(copy)) {
                EXPECT_EQ(trigger->getParameters(), (std::vector<std::string>{"a", "b"}));
            }
        }
    }
}

} // namespace
