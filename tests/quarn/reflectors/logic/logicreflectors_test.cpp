/*
 * Uses message, action, script and entity classes through reflection: types are found by name, and
 * objects are made, read and changed through reflected constructors, properties and container
 * annotations. Changes made through reflection are read back from the C++ object itself, which
 * shows that a Value points at the object and not at a copy. The EntityReflection fixture covers
 * properties that are not fixed for a type but come from the attributes of the instance's
 * EntityClass. Its listeners write into one shared list, so the tests can count the changes and
 * see their order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/reflectedtypes.h"
#include "quarn/logic/actionqueue.h"
#include "quarn/logic/message/genericmessage.h"
#include "quarn/logic/message/messagetyperegistry.h"
#include "quarn/logic/model/attributeexceptions.h"
#include "quarn/logic/model/entityclass.h"
#include "quarn/logic/model/entityinstance.h"
#include "quarn/logic/script.h"
#include "quarn/logic/valuemap.h"
#include "quarn/math/vector.h"
#include "quarn/reflect/constructor.h"
#include "quarn/reflect/containerannotation.h"
#include "quarn/reflect/method.h"
#include "quarn/reflect/property.h"
#include "quarn/reflect/type.h"
#include "quarn/reflect/typeconversionexception.h"
#include "quarn/reflect/typedestructor.h"
#include "quarn/reflect/typeof.h"
#include "quarn/reflect/typeregistry.h"
#include "quarn/reflect/value.h"
#include "quarn/reflectors/logic/entityreflectionextension.h"
#include "quarn/serialize/serializationannotation.h"

namespace {

using namespace quarn::logic;
using namespace quarn::logic::model;
using quarn::core::Any;
using quarn::reflect::Property;
using quarn::reflect::Type;
using quarn::reflect::TypeRegistry;
using quarn::reflect::Value;


TEST(LogicReflectors, EveryClassIsFoundByItsName)
{
    // One row of the table below; method selects whether member is looked up with getMethod or
    // with getProperty.
    struct Member
    {
        const char* type;
        const char* member;
        bool method;
    };
    const Member members[] = {
        {"quarn::logic::message::Message", "deliver", true},
        {"quarn::logic::message::Message", "timeStamp", false},
        {"quarn::logic::message::MessageTypeRegistry", "instance", true},
        {"quarn::logic::message::MessageTypeRegistry", "getMessageType", true},
        {"quarn::logic::message::MessageTypeRegistry", "registerMessageType", true},
        {"quarn::logic::message::GenericMessage", "setParameter", true},
        {"quarn::logic::message::GenericMessage", "parameters", false},
        {"quarn::logic::message::MessageType", "typeName", false},
        {"quarn::logic::message::MessageType", "addTopicByName", true},
        {"quarn::logic::message::MessageTopicSubscriber", "registerTopic", true},
        {"quarn::logic::message::MessageHub", "registerTopic", true},
        {"quarn::logic::message::MessageHub", "connectTo", true},
        {"quarn::logic::message::MessageHub", "update", true},
        {"quarn::logic::Action", "execute", true},
        {"quarn::logic::Action", "preAction", false},
        {"quarn::logic::ActionQueue", "process", true},
        {"quarn::logic::CallAction", "methodName", false},
        {"quarn::logic::controllers::TimeTriggeredActionController", "countdown", false},
        {"quarn::logic::Script", "loadFromFile", true},
        {"quarn::logic::Script", "isDefined", true},
        {"quarn::logic::ScriptAction", "functionArguments", false},
        {"quarn::logic::ScriptAction", "cacheScript", false},
        {"quarn::logic::ScriptController", "script", false},
        {"quarn::logic::model::Attribute", "type", false},
        {"quarn::logic::model::EntityClass", "createInstance", true},
        {"quarn::logic::model::EntityClass", "attributes", false},
    };
    for (const Member& member : members) {
        Type* type = quarn::test::namedType(member.type);
        // A type that is not found skips only its own row, so the rest of the table is still
        // checked.
        if (!type)
            continue;
        // The empty Value means that there is no instance: these members belong to the type
        // itself. The entity tests further down must pass a real object, because there the set of
        // properties depends on it.
        if (member.method)
            EXPECT_NE(nullptr, type->getMethod(Value(), member.member)) << member.type << "." << member.member;
        else
            EXPECT_NE(nullptr, type->getProperty(Value(), member.member)) << member.type << "." << member.member;
    }
    for (const char* name : {"quarn::logic::message::MessageTopic", "quarn::logic::message::MessageTopicRegistry",
                             "quarn::logic::ValueMap", "quarn::logic::ActionRefPtr", "quarn::logic::ScriptRefPtr",
                             "quarn::logic::Script::ParameterList", "quarn::logic::model::EntityInstance",
                             "quarn::logic::model::Attribute::Type"})
        quarn::test::namedType(name);

    Type* hub = quarn::test::namedType("quarn::logic::message::MessageHub");
    EXPECT_TRUE(hub->isDerivedFrom(quarn::test::namedType("quarn::io::net::Peer")));
    EXPECT_TRUE(hub->isDerivedFrom(quarn::test::namedType("quarn::logic::message::MessageTopicSubscriber")));
    // Exactly one constructor is asserted before it is indexed; the next line then shows that it
    // takes no arguments.
    ASSERT_EQ(1u, hub->constructors().size());
    EXPECT_TRUE(hub->constructors()[0]->parameters().empty());
    EXPECT_TRUE(quarn::test::namedType("quarn::logic::ScriptAction")->isDerivedFrom(quarn::test::namedType("quarn::logic::Action")));
    const auto& timed = quarn::test::namedType("quarn::logic::controllers::TimeTriggeredActionController")->constructors();
    ASSERT_EQ(1u, timed.size());
    // Parameter names are part of what is registered, so renaming or swapping them in the
    // registration fails here even if the C++ signature stays the same.
    EXPECT_EQ("action", timed[0]->parameters()[0].name());
    EXPECT_EQ("countdown", timed[0]->parameters()[1].name());

    const Property* messageType = quarn::test::namedType("quarn::logic::message::Message")->getProperty(Value(), "messageType");
    ASSERT_NE(nullptr, messageType);
    // The annotation is looked for on the property, not on its type, so only messageType is marked
    // transient here and the other members of Message are not affected.
    const auto* serialization = quarn::serialize::SerializationAnnotation::find(messageType->annotationSet());
    ASSERT_NE(nullptr, serialization);
    EXPECT_TRUE(serialization->isTransient());

    try {
        // The Value holds the address of the shared queue, so a destructor call that went through
        // would take the queue away from the whole process. The call has to throw before it gets
        // that far.
        quarn::test::namedType("quarn::logic::ActionQueue")->destructor()->destroy(Value(&ActionQueue::instance()));
        // FAIL records the failure and returns from the test; it does not throw, so the catch
        // below sees only what destroy threw.
        FAIL() << "the queue is never destroyed through reflection";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ("Destructor of type 'quarn::logic::ActionQueue' is inaccessible!", e.what());
    }
}

TEST(LogicReflectors, MessagesAndTypesThroughTheirContainers)
{
    Type* genericType = quarn::test::namedType("quarn::logic::message::GenericMessage");
    // The message type comes from the registry singleton, so what is changed on it below would
    // still be there for later tests in the same process.
    message::MessageType* type = message::MessageTypeRegistry::instance().getMessageType("reflected_message");
    Value arguments[] = {Value(type)};
    // The constructor is chosen by matching the argument values: one MessageType pointer must lead
    // to the constructor that takes a message type.
    quarn::reflect::Constructor* constructor = genericType->findConstructor(arguments, 1);
    ASSERT_NE(nullptr, constructor);
    EXPECT_EQ("parameter1", constructor->parameters()[0].name());
    Value made;
    constructor->invoke(made, arguments, 1);
    // The new message comes back as a bare pointer inside made. This reference holds it until the
    // test ends, so made can go on being used as the object for the property calls.
    message::GenericMessageRefPtr message(made.getPointer<message::GenericMessage>());
    ASSERT_TRUE(message);
    // The parameter is set on the C++ object and read through the annotation: the counter must say
    // 1 and the getter must find 3 under the key "k".
    message->setParameter("k", Value(3));
    const Property* parameters = genericType->getProperty(made, "parameters");
    EXPECT_EQ(1u, parameters->getContainerAnnotation()->elementCounter()->count(made));
    Value found;
    parameters->getContainerAnnotation()->elementGetter()->get(made, Value(std::string("k")), found);
    EXPECT_EQ(3, found.getValue<int>());
    // Read-only concerns assigning the property as a whole; its elements are still reached through
    // the container annotation, as above.
    EXPECT_TRUE(parameters->isReadOnly());

    const Value typeValue(type);
    const Property* topicNames = quarn::test::namedType("quarn::logic::message::MessageType")->getProperty(typeValue, "topicNames");
    topicNames->getContainerAnnotation()->elementAdder()->add(typeValue, Value(std::string("/reflected/topic")));
    EXPECT_EQ(std::vector<std::string>{"/reflected/topic"}, type->topicNames());
    // Takes the topic off again, which tests the remover and also leaves the shared message type
    // without the topic added here.
    topicNames->getContainerAnnotation()->elementRemover()->remove(typeValue, Value(std::string("/reflected/topic")));
    EXPECT_TRUE(type->topics().empty());

    ValueMapRefPtr map(new ValueMap);
    const Value mapValue(map.get());
    auto* annotation = quarn::test::namedType("quarn::logic::ValueMap")->annotationSet().mapAnnotation();
    ASSERT_NE(nullptr, annotation);
    annotation->elementSetter()->set(mapValue, Value(std::string("a")), Value(1));
    // Setting an existing key replaces its value and adds no second entry: after 1 and then 2
    // under "a" the count is 1 and the value is 2.
    annotation->elementSetter()->set(mapValue, Value(std::string("a")), Value(2));
    EXPECT_EQ(1u, annotation->elementCounter()->count(mapValue));
    EXPECT_EQ(2, map->values().at("a").getValue<int>());
    annotation->elementRemover()->remove(mapValue, Value(std::string("a")));
    EXPECT_TRUE(map->values().empty());

    Script::ParameterList list;
    // The Value must refer to the local list. If it held a copy, the elements would be added to
    // that copy and list would stay empty.
    const Value listValue = Value::fromReference(list);
    auto* listAnnotation = quarn::test::namedType("quarn::logic::Script::ParameterList")->annotationSet().containerAnnotation();
    ASSERT_NE(nullptr, listAnnotation);
    listAnnotation->elementAdder()->add(listValue, Value(1));
    listAnnotation->elementAdder()->add(listValue, Value(2));
    listAnnotation->elementAdder()->add(listValue, Value(1));
    // Removal goes by value and takes out each match, not just the first: 1, 2, 1 without 1 leaves
    // the single element 2.
    listAnnotation->elementRemover()->remove(listValue, Value(1));
    ASSERT_EQ(1u, list.size());
    EXPECT_EQ(2, list[0].getValue<int>());
}

// Remembers each change and the value stored while it was told.
class RecordingListener : public AttributeListener
{
public:
    // One notification. The field stored is read from the instance during the callback, so it
    // tells whether the listener runs before or after the new value is written.
    struct Change
    {
        std::string name;
        Any oldValue;
        Any newValue;
        Any stored;
    };
    // Keeps references only, so the instance and the vector must both exist for as long as
    // notifications can arrive.
    RecordingListener(EntityInstance& instance, std::vector<Change>& changes)
        : m_instance(instance), m_changes(changes)
    {
    }
    void attributeChanged(const std::string& name, const Any& oldValue, const Any& newValue) override
    {
        // Asks the instance in the middle of the change. For a change of "hp" from 5 to 6 the
        // record is "hp", 5, 6 and 5, as the new value is written after the listeners return.
        m_changes.push_back({name, oldValue, newValue, m_instance.getAttribute(name)});
    }

private:
    EntityInstance& m_instance;
    // Both listeners of the fixture share this vector, so changes of "hp" and "position" are
    // counted together and stand in the order they happened.
    std::vector<Change>& m_changes;
};

// Sets up a class with four attributes of different types and one instance of it. Listeners sit on
// "hp" and "position" only, so writing "speed" or "title" adds nothing to changes.
class EntityReflection : public ::testing::Test
{
protected:
    EntityReflection() : unit("unit")
    {
        add("hp", Attribute::TYPE_INT, Any(std::int32_t(0)));
        add("speed", Attribute::TYPE_FLOAT, Any(1.5f));
        add("title", Attribute::TYPE_STRING, Any(std::string("none")));
        add("position", Attribute::TYPE_VECTOR, Any(quarn::math::Vector(0, 0, 0, 1)));
        // The attributes must be added before this call: an instance does not gain those added to
        // its class later, which AnAttributeTheInstanceLacksFailsOnAccess relies on.
        soldier = unit.createInstance();
        soldier->addAttributeListener("hp", new RecordingListener(*soldier, changes));
        soldier->addAttributeListener("position", new RecordingListener(*soldier, changes));
        // Wraps the bare pointer; soldier is what keeps the instance alive while object is in use.
        object = Value(soldier.get());
    }

    void add(const std::string& name, Attribute::Type type, const Any& defaultValue)
    {
        AttributeRefPtr attribute(new Attribute(name, type));
        attribute->setDefaultValue(defaultValue);
        // The local reference ends with this function, so the class has to hold its own for the
        // attribute to stay in use.
        unit.addAttribute(attribute.get());
    }

    Property* property(const std::string& name)
    {
        // The lookup takes the object as well as the type, because the attributes belong to the
        // class of that instance. An unknown name gives null and does not throw.
        return quarn::reflect::typeOf<EntityInstance>()->getProperty(object, name);
    }

    // Declared before soldier, so it is destroyed after it and the class outlives its instance.
    EntityClass unit;
    EntityInstanceRefPtr soldier;
    Value object;
    std::vector<RecordingListener::Change> changes;
};

TEST_F(EntityReflection, AttributesAreReadAndWrittenAsPropertiesAndListenersAreTold)
{
    ASSERT_NE(nullptr, property("hp"));
    EXPECT_EQ(nullptr, property("mana"));
    // The property reports the type behind TYPE_INT, std::int32_t, and not a general Any.
    EXPECT_EQ(quarn::reflect::typeOf<std::int32_t>(), property("hp")->type());

    property("hp")->setValue(object, Value(5));
    property("hp")->setValue(object, Value(5));
    ASSERT_EQ(1u, changes.size()) << "an equal value is no change";
    // A double is converted to the attribute's type before it is stored and before listeners are
    // told, so newValue holds a std::int32_t 6; reading it as that type would give null otherwise.
    property("hp")->setValue(object, Value(6.0));
    ASSERT_EQ(2u, changes.size());
    EXPECT_EQ("hp", changes[1].name);
    EXPECT_EQ(5, *changes[1].oldValue.get<std::int32_t>());
    EXPECT_EQ(6, *changes[1].newValue.get<std::int32_t>());
    EXPECT_EQ(5, *changes[1].stored.get<std::int32_t>()) << "listeners see the old value still stored";
    EXPECT_EQ(6, property("hp")->getValue(object).getValue<int>());

    property("speed")->setValue(object, Value(2.25));
    EXPECT_FLOAT_EQ(2.25f, property("speed")->getValue(object).getValue<float>());
    property("title")->setValue(object, Value(std::string("captain")));
    EXPECT_EQ("captain", property("title")->getValue(object).getValue<std::string>());

    // Only x, y and z of a vector count.
    property("position")->setValue(object, Value(quarn::math::Vector(0, 0, 0, 7)));
    // (0, 0, 0, 7) counts as equal to the default (0, 0, 0, 1), so only the two "hp" records are
    // there. Moving x to 1 then adds the third.
    EXPECT_EQ(2u, changes.size());
    property("position")->setValue(object, Value(quarn::math::Vector(1, 0, 0, 1)));
    EXPECT_EQ(3u, changes.size());
    EXPECT_EQ(1.0f, property("position")->getValue(object).getValue<quarn::math::Vector>().x);

    // A value that does not convert changes nothing and tells nobody.
    EXPECT_THROW(property("hp")->setValue(object, Value(quarn::math::Vector(1, 2, 3))),
                 quarn::reflect::TypeConversionException);
    // Both the list of changes and the stored 6 are checked, as a failed conversion must not leave
    // the write half done.
    EXPECT_EQ(3u, changes.size());
    EXPECT_EQ(6, *soldier->getAttribute("hp").get<std::int32_t>());

    std::vector<std::string> names;
    quarn::reflect::typeOf<EntityInstance>()->annotationSet().reflectionExtension()->getPropertyNames(object,
                                                                                                        names);
    // The names come in the order the attributes were added; sorted by name, "position" would
    // stand before "speed".
    EXPECT_EQ((std::vector<std::string>{"hp", "speed", "title", "position"}), names);
}

TEST_F(EntityReflection, AnAttributeTheInstanceLacksFailsOnAccess)
{
    // soldier was made in the fixture's constructor, so only the class knows "armour". The
    // property is therefore found, while reading or writing it on this instance throws.
    add("armour", Attribute::TYPE_INT, Any(std::int32_t(1)));
    Property* armour = property("armour");
    ASSERT_NE(nullptr, armour);
    EXPECT_THROW(armour->getValue(object), AttributeNotFoundException);
    EXPECT_THROW(armour->setValue(object, Value(2)), AttributeNotFoundException);

    // The cast gives the null pointer its type, so the Value still says EntityInstance. Without an
    // instance there is no class to ask, and the lookup throws where an unknown name would return
    // null.
    const Value nullInstance(static_cast<EntityInstance*>(nullptr));
    EXPECT_ANY_THROW(quarn::reflect::typeOf<EntityInstance>()->getProperty(nullInstance, "hp"));
}

TEST_F(EntityReflection, PropertiesAreSharedByTypeAndNameAndOutliveTheirAttributes)
{
    auto* extension = dynamic_cast<quarn::logicreflectors::EntityReflectionExtension*>(
        quarn::reflect::typeOf<EntityInstance>()->annotationSet().reflectionExtension());
    ASSERT_NE(nullptr, extension);

    // Declared outside the block because the pointer is used again after the class, attribute and
    // instance that first led to it are gone.
    Property* shared = nullptr;
    {
        // The first class to ask goes away with its attribute.
        EntityClass gone("gone");
        AttributeRefPtr life(new Attribute("life_shared", Attribute::TYPE_FLOAT));
        life->setDefaultValue(Any(0.0f));
        gone.addAttribute(life.get());
        EntityInstanceRefPtr ghost(gone.createInstance());
        shared = quarn::reflect::typeOf<EntityInstance>()->getProperty(Value(ghost.get()), "life_shared");
        ASSERT_NE(nullptr, shared);
    }
    EntityClass second("second");
    AttributeRefPtr life(new Attribute("life_shared", Attribute::TYPE_FLOAT));
    life->setDefaultValue(Any(0.0f));
    second.addAttribute(life.get());
    EntityClass third("third");
    AttributeRefPtr intLife(new Attribute("life_shared", Attribute::TYPE_INT));
    intLife->setDefaultValue(Any(std::int32_t(0)));
    third.addAttribute(intLife.get());

    EntityInstanceRefPtr living(second.createInstance());
    const Value livingValue(living.get());
    // Another class with an attribute of the same name and type must get the very same Property
    // object, not merely an equal one.
    EXPECT_EQ(shared, quarn::reflect::typeOf<EntityInstance>()->getProperty(livingValue, "life_shared"));
    // The property was first made for an instance of another class, so it must find the attribute
    // by name in the object it is given.
    shared->setValue(livingValue, Value(3.5f));
    EXPECT_FLOAT_EQ(3.5f, shared->getValue(livingValue).getValue<float>());

    EntityInstanceRefPtr other(third.createInstance());
    // Same name but TYPE_INT in place of TYPE_FLOAT: the type is part of what is shared, so a
    // different Property is returned.
    EXPECT_NE(shared, quarn::reflect::typeOf<EntityInstance>()->getProperty(Value(other.get()), "life_shared"));
}

} // namespace
