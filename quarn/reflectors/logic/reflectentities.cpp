/*
 * Registers the entity model and runs the logic module's whole registration sequence. Attributes
 * and classes are described statically, while an instance gets its properties at run time from the
 * extension attached to its type.
 */
#include "quarn/logic/model/entityclass.h"
#include "quarn/logic/model/entityinstance.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflectors/assets/containeraccessors.h"
#include "quarn/reflectors/logic/entityreflectionextension.h"
#include "quarn/reflectors/logic/logicreflectors.h"

namespace quarn::logicreflectors {

using namespace quarn::logic::model;
using quarn::reflect::Reflector;

void reflectEntities()
{
    Reflector<Attribute>("quarn::logic::model::Attribute")
        .base<quarn::core::RefCounted>()
        .constructor<std::string, Attribute::Type>({"name", "type"})
        .property("name", &Attribute::getName)
        .property("type", &Attribute::getType)
        .enumeration<Attribute::Type>("quarn::logic::model::Attribute::Type",
                                      {{"TYPE_INT", Attribute::TYPE_INT},
                                       {"TYPE_FLOAT", Attribute::TYPE_FLOAT},
                                       {"TYPE_STRING", Attribute::TYPE_STRING},
                                       {"TYPE_VECTOR", Attribute::TYPE_VECTOR}})
        .refPtr();

    // No constructor is registered for instances; reflection obtains them through createInstance
    // on an entity class.
    Reflector<EntityInstance> instance("quarn::logic::model::EntityInstance");
    instance.base<quarn::core::RefCounted>().refPtr();
    attachEntityReflectionExtension(instance.type());

    Reflector<EntityClass> entityClass("quarn::logic::model::EntityClass");
    entityClass.constructor<>().constructor<std::string>({"name"}).method("createInstance",
                                                                           &EntityClass::createInstance);
    entityClass.property("attributes", &EntityClass::getAttributes);
    // The operations are positional: list, add, remove, clear. Add and remove have the same
    // signature, so swapping them would still compile. The listing lambda returns by value, so
    // callers walk a copy of the list while the class may change.
    quarn::assetsreflectors::makeContainer<EntityClass, AttributeRefPtr>(
        entityClass.lastProperty(),
        {[](EntityClass& owner) { return owner.getAttributes(); },
         [](EntityClass& owner, const AttributeRefPtr& attribute) { owner.addAttribute(attribute.get()); },
         [](EntityClass& owner, const AttributeRefPtr& attribute) { owner.removeAttribute(attribute.get()); },
         [](EntityClass& owner) { owner.clearAttributes(); }});
}

void reflectLogic()
{
    // The order puts bases before the types that name them: Message topics precede the hub, and
    // actions precede the script action derived from Action.
    reflectMessages();
    reflectTopics();
    reflectMessageHub();
    reflectActions();
    reflectScripts();
    reflectEntities();
    reflectNodeControllers();
}

} // namespace quarn::logicreflectors
