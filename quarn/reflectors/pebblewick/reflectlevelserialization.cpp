/*
 * Registers LevelSerialization, the object that carries a level's LOD node and its entities to and
 * from a file. "lodNode" is an ordinary property, while "entities" is a container served by an
 * iterator, a counter, an adder and a remover. These find the list anew from the owner value on
 * each call, so what they see is always the owner's present list.
 */
#include "apps/pebblewick/level/levelserialization.h"
#include "quarn/reflect/containerproperty.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflect/typeof.h"
#include "quarn/reflectors/pebblewick/pebblewickreflectors.h"
#include "quarn/serialize/serializationannotation.h"

namespace quarn::pebblewickreflectors {

namespace {

using quarn::pebblewick::Entity;
using quarn::pebblewick::LevelSerialization;
using quarn::reflect::Value;

// Shared by all the accessors below; the value has to hold a LevelSerialization, since there is no
// null test before the dereference.
LevelSerialization& ownerOf(const Value& owner)
{
    return *owner.getPointer<LevelSerialization>();
}

// The elements go out as plain pointers, so that files link them as objects.
class EntityIterator : public quarn::reflect::ElementIterator
{
public:
    // The position moves on after the element is read, so each call gives the following entity. On
    // an empty list hasNext is false from the start and next must not be called.
    Value next(const Value& owner) override
    {
        return Value(ownerOf(owner).getEntities()[m_position++].get());
    }
    bool hasNext(const Value& owner) override { return m_position < ownerOf(owner).getEntities().size(); }
    quarn::reflect::Type* type() const override { return quarn::reflect::typeOf<Entity*>(); }
    // Gives a fresh iterator at the first entity, whatever position this one has reached.
    quarn::reflect::ElementIterator* clone() const override { return new EntityIterator; }

private:
    // Only ever moves forward; walking the list a second time takes a clone.
    std::size_t m_position = 0;
};

class EntityCounter : public quarn::reflect::ElementCounter
{
public:
    unsigned count(const Value& owner) const override
    {
        return unsigned(ownerOf(owner).getEntities().size());
    }
    bool empty(const Value& owner) const override { return ownerOf(owner).getEntities().empty(); }
};

class EntityAdder : public quarn::reflect::ElementAdder
{
public:
    void add(const Value& owner, const Value& element) const override
    {
        // Takes the element as an Entity pointer, so objects of derived types go into the same
        // list through their common base.
        ownerOf(owner).addEntity(element.getPointer<Entity>());
    }
};

class EntityRemover : public quarn::reflect::ElementRemover
{
public:
    void remove(const Value& owner, const Value& element) const override
    {
        ownerOf(owner).removeEntity(element.getPointer<Entity>());
    }
    // Empties the whole list in one call, so clearing does not depend on walking the entities and
    // removing them singly.
    void clear(const Value& owner) const override { ownerOf(owner).clearEntities(); }
};

} // namespace

quarn::reflect::Type* reflectLevelSerialization()
{
    quarn::reflect::Reflector<LevelSerialization> reflector("quarn::pebblewick::LevelSerialization");
    reflector.base<quarn::core::RefCounted>()
        .annotate(new quarn::serialize::SerializationAnnotation)
        .constructor<>()
        .property("lodNode", &LevelSerialization::getLodNode, &LevelSerialization::setLodNode);
    // Done on the named reflector because addContainerProperty takes it as an argument and cannot
    // be part of the chain above.
    quarn::reflect::addContainerProperty(reflector, "entities", new EntityIterator, new EntityCounter,
                                         new EntityAdder, new EntityRemover);
    reflector.refPtr();
    return reflector.type();
}

} // namespace quarn::pebblewickreflectors
