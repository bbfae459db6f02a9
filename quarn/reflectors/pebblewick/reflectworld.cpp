/*
 * Registers the level's world: entities, the world model that holds them, triggers with their
 * handlers, and the entity kinds built on top. Lists owned by an object are published in two
 * steps: a property that only reads the list, then makeContainer on lastProperty(), which adds
 * lambdas for reading, adding, removing and clearing. Changes therefore run through the owner's
 * own methods instead of touching its list. reflectWorld runs the registrations with each base
 * ahead of the types derived from it here, and that order should be kept when adding to it.
 */
#include "apps/pebblewick/model/cutscenecamera.h"
#include "apps/pebblewick/model/entity.h"
#include "apps/pebblewick/model/genericentity.h"
#include "apps/pebblewick/model/scriptentity.h"
#include "apps/pebblewick/model/scripttrigger.h"
#include "apps/pebblewick/model/shadowghostobject.h"
#include "apps/pebblewick/model/statical.h"
#include "apps/pebblewick/model/trigger.h"
#include "apps/pebblewick/model/worldmodel.h"
#include "quarn/reflect/containerreach.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflect/registercontainertype.h"
#include "quarn/reflect/stlcontaineraccessors.h"
#include "quarn/reflectors/assets/containeraccessors.h"
#include "quarn/reflectors/pebblewick/pebblewickreflectors.h"
#include "quarn/serialize/serializationannotation.h"
#include "quarn/reflect/scriptaccessannotation.h"

namespace quarn::pebblewickreflectors {

namespace {

using quarn::assetsreflectors::makeContainer;
using quarn::pebblewick::Entity;
using quarn::pebblewick::EntityRefPtr;
using quarn::pebblewick::Trigger;
using quarn::pebblewick::WorldModel;
using quarn::pebblewick::trigger::TriggerHandler;
using quarn::pebblewick::trigger::TriggerHandlerRefPtr;
using quarn::reflect::Reflector;
using quarn::serialize::SerializationAnnotation;

// Works on the caller's Reflector by reference, so the enumerations join the same Entity
// registration as the properties that follow. The texts are written out by hand: a constant added
// to one of these enums has no name in reflection until it is listed here as well.
void reflectEntityEnumerations(Reflector<Entity>& reflector)
{
    // The registered name repeats the C++ spelling of the enum, while the property that uses it is
    // called "activationBehaviour". A lookup has to use the spelling that belongs to the thing it
    // looks for.
    reflector.enumeration<Entity::ActivationBehavoir>(
        "quarn::pebblewick::Entity::ActivationBehavoir",
        {{"AB_AUTOMATIC", Entity::AB_AUTOMATIC}, {"AB_NEVER", Entity::AB_NEVER}});
    reflector.enumeration<Entity::UpdateBehaviour>(
        "quarn::pebblewick::Entity::UpdateBehaviour",
        {{"UB_UPDATE", Entity::UB_UPDATE}, {"UB_NOUPDATES", Entity::UB_NOUPDATES}});
    // Three outcomes, unlike the two-way enums above, so code that reads this value cannot treat
    // it as a yes or no.
    reflector.enumeration<Entity::ResetBehavior>(
        "quarn::pebblewick::Entity::ResetBehavior",
        {{"RB_RESET", Entity::RB_RESET}, {"RB_KEEP", Entity::RB_KEEP}, {"RB_REMOVE", Entity::RB_REMOVE}});
    // The shape only; whether the body moves is the separate BodyBehavior below. CO_BOX can thus
    // be paired with BO_STATIC as well as with BO_DYNAMIC.
    reflector.enumeration<Entity::Collider>("quarn::pebblewick::Entity::Collider",
                                            {{"CO_NONE", Entity::CO_NONE},
                                             {"CO_SPHERE", Entity::CO_SPHERE},
                                             {"CO_BOX", Entity::CO_BOX},
                                             {"CO_CYLINDER", Entity::CO_CYLINDER},
                                             {"CO_TRIMESH", Entity::CO_TRIMESH}});
    reflector.enumeration<Entity::BodyBehavior>(
        "quarn::pebblewick::Entity::BodyBehavior",
        {{"BO_NONE", Entity::BO_NONE}, {"BO_DYNAMIC", Entity::BO_DYNAMIC}, {"BO_STATIC", Entity::BO_STATIC}});
}

// A handler list of a trigger: adding hands the handler over, removing
// hands it back, clearing deletes. Handlers are code the trigger classes
// install, not level data: files leave the lists out (a pick-up's own
// handlers would otherwise stop the level cache).
void handlerList(Reflector<Trigger>& reflector, const char* name, const Trigger::HandlerList& (Trigger::*list)() const,
                 void (Trigger::*add)(TriggerHandler*), void (Trigger::*remove)(TriggerHandler*),
                 void (Trigger::*clear)())
{
    // The annotation lands on the property added last, so it has to follow property() at once. The
    // argument true is what keeps the list out of files.
    reflector.property(name, list).annotateProperty(new SerializationAnnotation(true));
    // The member pointers are captured by value, since the lambdas outlive this call. The reading
    // lambda declares no return type and so returns a copy of the list, although the getter gives
    // a reference; changing that copy does not reach the trigger. Adding and removing unwrap the
    // reference pointer, as the trigger's methods take plain handler pointers.
    makeContainer<Trigger, TriggerHandlerRefPtr>(
        reflector.lastProperty(),
        {[list](Trigger& owner) { return (owner.*list)(); },
         [add](Trigger& owner, const TriggerHandlerRefPtr& handler) { (owner.*add)(handler.get()); },
         [remove](Trigger& owner, const TriggerHandlerRefPtr& handler) { (owner.*remove)(handler.get()); },
         [clear](Trigger& owner) { (owner.*clear)(); }});
}

} // namespace

// Registers the common base of the entity kinds below. No constructor is listed, so reflection can
// describe and edit an Entity through this type but is given no way to create a plain one; the
// derived kinds bring their own constructors.
quarn::reflect::Type* reflectEntity()
{
    Reflector<Entity> reflector("quarn::pebblewick::Entity");
    // Two bases are given, so an Entity can be reached both as a counted object and as a
    // controllable one. The annotation belongs to the type here, as no property has been added
    // yet.
    reflector.base<quarn::core::RefCounted>().base<quarn::core::Controllable>().annotate(new SerializationAnnotation);
    // Runs before the properties, so that the enum types have their names and constants by the
    // time properties of those types are added.
    reflectEntityEnumerations(reflector);
    // A property with a getter and a setter can be read and written. The last two, "identifier"
    // and "worldModel", have a getter only and are read-only: an entity's world cannot be changed
    // by assigning the property. The script access path repeats the property name "entityScript",
    // so both have to be renamed together.
    reflector.property("node", &Entity::getNode, &Entity::setNode)
        .property("body", &Entity::getBody, &Entity::setBody)
        .property("activationBehaviour", &Entity::getActivationBehaviour, &Entity::setActivationBehaviour)
        .property("bodyBehavior", &Entity::getBodyBehavior, &Entity::setBodyBehavior)
        .property("updateBehaviour", &Entity::getUpdateBehaviour, &Entity::setUpdateBehaviour)
        .property("collider", &Entity::getCollider, &Entity::setCollider)
        .property("colliderProxy", &Entity::getColliderProxy, &Entity::setColliderProxy)
        .property("shadowCaster", &Entity::isShadowCaster, &Entity::setShadowCaster)
        .property("hidden", &Entity::isHidden, &Entity::setHidden)
        .property("soundConfiguration", &Entity::getSoundConfiguration, &Entity::setSoundConfiguration)
        .property("id", &Entity::getId, &Entity::setId)
        .property("loose", &Entity::isLoose, &Entity::setLoose)
        .property("looseCollision", &Entity::isLooseCollision, &Entity::setLooseCollision)
        .property("mass", &Entity::getMass, &Entity::setMass)
        .property("poi", &Entity::isPoi, &Entity::setPoi)
        .property("materialName", &Entity::getMaterialName, &Entity::setMaterialName)
        .property("entityScript", &Entity::getEntityScript, &Entity::setEntityScript)
        .annotate(quarn::reflect::ScriptAccessAnnotation::paths({"entityScript"}))
        .property("scriptParameter", &Entity::getScriptParameter, &Entity::setScriptParameter)
        .property("cantCutText", &Entity::getCantCutText, &Entity::setCantCutText)
        .property("cantPullText", &Entity::getCantPullText, &Entity::setCantPullText)
        .property("cantRocketizeText", &Entity::getCantRocketizeText, &Entity::setCantRocketizeText)
        .property("name", &Entity::getName, &Entity::setName)
        .property("groupId", &Entity::getGroupId, &Entity::setGroupId)
        .property("physicsSurface", &Entity::getPhysicsSurface, &Entity::setPhysicsSurface)
        .property("resetBehavior", &Entity::getResetBehavior, &Entity::setResetBehavior)
        .property("identifier", &Entity::identifier)
        .property("worldModel", &Entity::getWorldModel)
        .refPtr();
    // The Reflector is a local that ends here; the Type it hands out is what callers go on using.
    return reflector.type();
}

// The type of the world's entity list, as scripts and the property panel
// see it: counted, walked, indexed, added to and removed from.
quarn::reflect::Type* reflectEntityRefList()
{
    using List = std::vector<EntityRefPtr>;
    using Reach = quarn::reflect::ContainerGetter<List>;
    // Registers the vector type itself, apart from the property that exposes it. The name is the
    // one reflectWorldModel later copies onto the reference form.
    quarn::reflect::Type* type =
        quarn::reflect::registerContainerType<List>("quarn::pebblewick::WorldModel::EntityRefList");
    // Only the adder and the remover are set on this annotation; the rest of the container's
    // behaviour comes with the registration above.
    quarn::reflect::ContainerAnnotation* container = type->annotationSet().getOrAddContainerAnnotation();
    // These work on a bare vector reached through Reach, with no WorldModel at hand. Adding
    // through this type therefore does not call WorldModel::addEntity; the "entities" property
    // further down does.
    container->setElementAdder(new quarn::reflect::STLContainerElementAdder<Reach>());
    container->setElementRemover(new quarn::reflect::STLContainerElementRemover<Reach>());
    // The container now has an adder and a remover, so it is marked as one that may be changed.
    container->setReadOnly(false);
    return type;
}

// Publishes the world with its entity list as a container, and the lookups and the backup and
// restore calls as methods. No constructor is registered, so scripts work on a world that already
// exists.
quarn::reflect::Type* reflectWorldModel()
{
    // Has to come first: the type it returns is compared with the property's type below and lends
    // it its name.
    quarn::reflect::Type* entityList = reflectEntityRefList();
    Reflector<WorldModel> reflector("quarn::pebblewick::WorldModel");
    // The property has a getter only, so the list cannot be replaced as a whole. Its contents are
    // changed through the container accessors added below.
    reflector.base<quarn::logic::Pacemaker>().property("entities", &WorldModel::getEntities);
    // The member is read by reference: that form carries the list's name too.
    if (quarn::reflect::Type* form = reflector.lastProperty()->type(); form != entityList) {
        // Runs only when the property's type is a different Type object from the list's. If both
        // were the same, the type would end up referring to itself.
        form->setName(entityList->name());
        // Links the reference form to the plain list type, so that code holding the former can get
        // to the latter and its container annotation.
        form->setReferencedType(entityList);
    }
    // Entities join and leave through the world's own methods, so whatever bookkeeping those do is
    // not bypassed. Since lastProperty() still has to mean "entities" here, no other property may
    // be added between property() and this call. The reading lambda returns the list by value, so
    // a caller works on a copy.
    makeContainer<WorldModel, EntityRefPtr>(
        reflector.lastProperty(),
        {[](WorldModel& owner) { return owner.getEntities(); },
         [](WorldModel& owner, const EntityRefPtr& entity) { owner.addEntity(entity.get()); },
         [](WorldModel& owner, const EntityRefPtr& entity) { owner.removeEntity(entity.get()); },
         [](WorldModel& owner) { owner.removeAllEntities(); }});
    // These are methods rather than properties, so scripts call them and pass the arguments of the
    // C++ function.
    reflector.method("getPellix", &WorldModel::getPellix)
        .method("getGhorm", &WorldModel::getGhorm)
        .method("getItem", &WorldModel::getItem)
        .method("getEntityByName", &WorldModel::getEntityByName)
        .method("backup", &WorldModel::backup)
        .method("restoreLast", &WorldModel::restoreLast)
        .method("restoreFirst", &WorldModel::restoreFirst);
    return reflector.type();
}

// Exposes the two calls of a handler to scripts: canTrigger and trigger. There is no constructor,
// so a new handler cannot be made through this type. The counted base matches the reference
// pointers in which the triggers' lists hold their handlers.
quarn::reflect::Type* reflectTriggerHandler()
{
    return Reflector<TriggerHandler>("quarn::pebblewick::trigger::TriggerHandler")
        .base<quarn::core::RefCounted>()
        .method("canTrigger", &TriggerHandler::canTrigger)
        .method("trigger", &TriggerHandler::trigger)
        .refPtr()
        .type();
}

// Adds the trigger's own properties to those of Entity, then the three handler lists. Like Entity
// it has no registered constructor; ScriptTrigger below is a kind that can be created.
quarn::reflect::Type* reflectTrigger()
{
    Reflector<Trigger> reflector("quarn::pebblewick::Trigger");
    // The annotation comes before any property, so it marks the type as a whole. The handler lists
    // are taken out again one by one inside handlerList.
    reflector.base<Entity>()
        .annotate(new SerializationAnnotation)
        .property("aabox", &Trigger::getAabox, &Trigger::setAabox)
        .property("enabled", &Trigger::isTriggerEnabled, &Trigger::setTriggerEnabled)
        .property("position", &Trigger::getPosition, &Trigger::setPosition)
        .property("orientation", &Trigger::getOrientation, &Trigger::setOrientation)
        .property("idString", &Trigger::getIdString, &Trigger::setIdString)
        .property("nodeName", &Trigger::getNodeName, &Trigger::setNodeName);
    // The three lists differ only in name and member functions. All four functions of a call have
    // to belong to the same list: a remove function from another list would still compile, because
    // the signatures are alike.
    handlerList(reflector, "inTriggerHandlers", &Trigger::getInTriggerHandlers, &Trigger::addInTriggerHandler,
                &Trigger::removeInTriggerHandler, &Trigger::clearInTriggerHandlers);
    handlerList(reflector, "enterTriggerHandlers", &Trigger::getEnterTriggerHandlers,
                &Trigger::addEnterTriggerHandler, &Trigger::removeEnterTriggerHandler,
                &Trigger::clearEnterTriggerHandlers);
    handlerList(reflector, "leaveTriggerHandlers", &Trigger::getLeaveTriggerHandlers,
                &Trigger::addLeaveTriggerHandler, &Trigger::removeLeaveTriggerHandler,
                &Trigger::clearLeaveTriggerHandlers);
    // A constant belongs to the class and not to an instance, so it can be read without a trigger
    // at hand.
    reflector.constant("IDENTIFIER", Trigger::IDENTIFIER).refPtr();
    return reflector.type();
}

// A trigger that can be created without arguments and then filled in: first the event, then the
// parameters one at a time.
quarn::reflect::Type* reflectScriptTrigger()
{
    using quarn::pebblewick::ScriptTrigger;
    Reflector<ScriptTrigger> reflector("quarn::pebblewick::ScriptTrigger");
    // "parameters" has to stay the last property in this chain, as makeContainer below picks it up
    // through lastProperty(). A property added after it would receive the string accessors
    // instead.
    reflector.base<Trigger>()
        .annotate(new SerializationAnnotation)
        .constructor<>()
        .property("event", &ScriptTrigger::getEvent, &ScriptTrigger::setEvent)
        .property("parameters", &ScriptTrigger::getParameters);
    // Elements are plain strings, so removing goes by text and not by position. Unlike the handler
    // lists, this property is not annotated to stay out of files.
    makeContainer<ScriptTrigger, std::string>(
        reflector.lastProperty(),
        {[](ScriptTrigger& owner) { return owner.getParameters(); },
         [](ScriptTrigger& owner, const std::string& text) { owner.addParameter(text); },
         [](ScriptTrigger& owner, const std::string& text) { owner.removeParameter(text); },
         [](ScriptTrigger& owner) { owner.clearParameters(); }});
    // Called apart from the chain above, because makeContainer had to come in between.
    reflector.refPtr();
    return reflector.type();
}

quarn::reflect::Type* reflectScriptEntity()
{
    using quarn::pebblewick::ScriptEntity;
    // Adds a single property to what Entity registers; names, scripts, colliders and the rest come
    // from the base.
    return Reflector<ScriptEntity>("quarn::pebblewick::ScriptEntity")
        .base<Entity>()
        .annotate(new SerializationAnnotation)
        .constructor<>()
        .property("lifeTime", &ScriptEntity::getLifeTime, &ScriptEntity::setLifeTime)
        .refPtr()
        .type();
}

quarn::reflect::Type* reflectGenericEntity()
{
    using quarn::pebblewick::GenericEntity;
    // The "type" property is the entity's own getType and setType value, not the reflected Type
    // that type() returns at the end of the chain.
    return Reflector<GenericEntity>("quarn::pebblewick::GenericEntity")
        .base<Entity>()
        .annotate(new SerializationAnnotation)
        .constructor<>()
        .property("type", &GenericEntity::getType, &GenericEntity::setType)
        .refPtr()
        .type();
}

quarn::reflect::Type* reflectStatical()
{
    using quarn::pebblewick::Statical;
    // "noLOD" is phrased as a negative: setting it to true turns the feature off for this object.
    return Reflector<Statical>("quarn::pebblewick::Statical")
        .base<Entity>()
        .annotate(new SerializationAnnotation)
        .constructor<>()
        .property("scene", &Statical::getScene, &Statical::setScene)
        .property("noLOD", &Statical::isNoLOD, &Statical::setNoLOD)
        .property("parentNode", &Statical::getParentNode, &Statical::setParentNode)
        .refPtr()
        .type();
}

// Derives from Statical and not directly from Entity, so scene, noLOD and parentNode come along
// without being listed again. Statical has to be registered before it, as reflectWorld does.
quarn::reflect::Type* reflectShadowGhostObject()
{
    using quarn::pebblewick::ShadowGhostObject;
    return Reflector<ShadowGhostObject>("quarn::pebblewick::ShadowGhostObject")
        .base<quarn::pebblewick::Statical>()
        .annotate(new SerializationAnnotation)
        .constructor<>()
        .type();
}

// Wraps a camera as an entity, so it can be placed in the world's list and saved like the others,
// with the camera itself as its one added property.
quarn::reflect::Type* reflectCutSceneCamera()
{
    using quarn::pebblewick::CutSceneCamera;
    return Reflector<CutSceneCamera>("quarn::pebblewick::CutSceneCamera")
        .base<Entity>()
        .annotate(new SerializationAnnotation)
        .constructor<>()
        .property("camera", &CutSceneCamera::getCamera, &CutSceneCamera::setCamera)
        .type();
}

// Entity comes ahead of the kinds that name it as their base, Trigger ahead of ScriptTrigger, and
// Statical ahead of ShadowGhostObject. A new type belongs after its own base. The returned types
// are not needed here.
void reflectWorld()
{
    reflectEntity();
    reflectWorldModel();
    reflectTriggerHandler();
    reflectTrigger();
    reflectScriptTrigger();
    reflectScriptEntity();
    reflectGenericEntity();
    reflectStatical();
    reflectShadowGhostObject();
    reflectCutSceneCamera();
    reflectCrystals();
    reflectActors();
}

} // namespace quarn::pebblewickreflectors
