/*
 * Registers messages, their types and topics, the hub and the value map. Simple classes are
 * described in one Reflector chain, while those with collections also get container or map
 * accessors that reach the owner's data through member functions. The helpers in the unnamed
 * namespace are run by reflectMessages; topics and the hub have their own entry points, and the
 * topic subscriber is registered before the hub that derives from it.
 */
#include "quarn/io/net/peer.h"
#include "quarn/logic/message/genericmessage.h"
#include "quarn/logic/message/genericmessageserializer.h"
#include "quarn/logic/message/messagehub.h"
#include "quarn/logic/message/messagetopic.h"
#include "quarn/logic/message/messagetopicsubscriber.h"
#include "quarn/logic/message/messagetype.h"
#include "quarn/logic/message/messagetyperegistry.h"
#include "quarn/logic/valuemap.h"
#include "quarn/reflect/containerannotation.h"
#include "quarn/reflect/containerproperty.h"
#include "quarn/reflect/containerreach.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflect/stlcontaineraccessors.h"
#include "quarn/reflectors/assets/containeraccessors.h"
#include "quarn/reflectors/io/inaccessibledestructor.h"
#include "quarn/reflectors/logic/logicreflectors.h"
#include "quarn/reflectors/logic/valuecontaineraccessors.h"
#include "quarn/reflect/typeinfoptr.h"
#include "quarn/serialize/serializationannotation.h"
#include "quarn/serialize/serializer.h"

namespace quarn::logicreflectors {

using namespace quarn::logic::message;
using quarn::assetsreflectors::ContainerOperations;
using quarn::assetsreflectors::makeContainer;
using quarn::reflect::Reflector;
using quarn::reflect::Value;

namespace {

void reflectMessage()
{
    // annotateProperty has to stay directly behind "messageType", the property it is meant for.
    // The time stamp has a getter only, so it cannot be set through reflection.
    Reflector<Message>("quarn::logic::message::Message")
        .base<quarn::core::RefCounted>()
        .method("deliver", &Message::deliver)
        .property("messageType", &Message::getMessageType, &Message::setMessageType)
        .annotateProperty(new quarn::serialize::SerializationAnnotation(true))
        .property("timeStamp", &Message::getTimeStamp)
        .refPtr();
}

void reflectMessageTypeRegistry()
{
    Reflector<MessageTypeRegistry> registry("quarn::logic::message::MessageTypeRegistry");
    registry.method("instance", &MessageTypeRegistry::instance)
        .method("registerMessageType", &MessageTypeRegistry::registerMessageType)
        .method("getMessageType", &MessageTypeRegistry::getMessageType);
    // The type's destructor is replaced once the methods are in place; the registry itself is
    // reached through the registered "instance" method and has no registered constructor.
    registry.type()->setDestructor(
        new quarn::ioreflectors::InaccessibleDestructor("quarn::logic::message::MessageTypeRegistry"));
}

void reflectGenericMessage()
{
    using Parameters = quarn::reflect::ConstMethodContainerGetter<GenericMessage, GenericMessage::ParameterMap>;
    // The reach object wraps a pointer to a member function, not a particular message, so the
    // accessors below can share it and find the map from whichever owner they are given.
    const Parameters parameters{&GenericMessage::parameters};
    Reflector<GenericMessage> reflector("quarn::logic::message::GenericMessage");
    reflector.base<Message>()
        .constructor<>()
        .constructor<MessageType*>({"parameter1"})
        .method("parameter", &GenericMessage::parameter)
        .method("setParameter", &GenericMessage::setParameter)
        .refPtr();
    // The wire form of the message hub: the type name and plain parameters.
    quarn::serialize::Serializer::registerSerializer(quarn::reflect::TypeInfoPtr::of<GenericMessage>(),
                                                     new GenericMessageSerializer);
    // Only counting, iterating and reading are supplied for this map. Writing goes through the
    // setParameter method registered above.
    quarn::reflect::addMapProperty(reflector, "parameters",
                                   new quarn::reflect::STLContainerElementCounter<Parameters>(parameters),
                                   new quarn::reflect::StdMapElementIterator<Parameters>(parameters),
                                   new quarn::reflect::StdMapElementGetter<Parameters>(parameters));
}

void reflectMessageType()
{
    Reflector<MessageType> reflector("quarn::logic::message::MessageType");
    reflector.base<quarn::core::RefCounted>()
        .property("typeId", &MessageType::typeId)
        .property("typeName", &MessageType::typeName)
        .property("isFinal", &MessageType::isFinal)
        .method("finalize", &MessageType::finalize)
        .method("hasParameter", &MessageType::hasParameter)
        .method("addTopicByName", &MessageType::addTopicByName)
        .refPtr();
    // The property is added first because lastProperty() in the next statement must refer to it;
    // another property added in between would receive the container operations instead.
    reflector.property("parameterNames", &MessageType::parameterNames);
    // Elements are handled by value: removal takes the name itself, not an index. The listing
    // lambda returns a copy, so adding or removing a name does not disturb a caller that is
    // walking the list.
    makeContainer<MessageType, std::string>(
        reflector.lastProperty(),
        {[](MessageType& type) { return type.parameterNames(); },
         [](MessageType& type, const std::string& name) { type.addParameterName(name); },
         [](MessageType& type, const std::string& name) { type.removeParameterName(name); },
         [](MessageType& type) { type.clearParameterNames(); }});
    reflector.property("topicNames", &MessageType::topicNames);
    // Topics are added and removed by path string, so script and serialised data need no topic
    // object. As above, add and remove differ only by position in this initialiser.
    makeContainer<MessageType, std::string>(
        reflector.lastProperty(),
        {[](MessageType& type) { return type.topicNames(); },
         [](MessageType& type, const std::string& path) { type.addTopicByName(path); },
         [](MessageType& type, const std::string& path) { type.removeTopicByName(path); },
         [](MessageType& type) { type.clearTopics(); }});
}

void reflectValueMap()
{
    using Values = quarn::reflect::MethodContainerGetter<quarn::logic::ValueMap, quarn::logic::ValueMap::Map>;
    // The cast picks the overload of values() that returns a mutable map. The setter and remover
    // below write through this reference, which a const overload would not permit.
    const Values values{static_cast<quarn::logic::ValueMap::Map& (quarn::logic::ValueMap::*)()>(
        &quarn::logic::ValueMap::values)};
    Reflector<quarn::logic::ValueMap> reflector("quarn::logic::ValueMap");
    reflector.base<quarn::core::RefCounted>().refPtr();
    // The annotation goes on the type and not on a property, because a ValueMap is itself the map.
    quarn::reflect::MapAnnotation* map = reflector.type()->annotationSet().getOrAddMapAnnotation();
    map->setElementCounter(new quarn::reflect::STLContainerElementCounter<Values>(values));
    map->setElementIterator(new quarn::reflect::StdMapElementIterator<Values>(values));
    map->setElementGetter(new quarn::reflect::StdMapElementGetter<Values>(values));
    // Setting "speed" to 3 in an empty map inserts an entry, and setting it to 4 afterwards
    // replaces that entry. Keys are converted to strings first, for the remover too.
    map->setElementSetter(new ValueMapSetter<Values>(values));
    map->setElementRemover(new ValueMapRemover<Values>(values));
    // The map is marked writable to match the setter and remover installed above.
    map->setReadOnly(false);
}

} // namespace

void reflectMessages()
{
    // Message is registered ahead of GenericMessage, which names it as its base.
    reflectMessage();
    reflectMessageType();
    reflectMessageTypeRegistry();
    reflectGenericMessage();
    reflectValueMap();
}

void reflectTopics()
{
    Reflector<MessageTopic>("quarn::logic::message::MessageTopic").base<quarn::core::RefCounted>().refPtr();
    Reflector<MessageTopicSubscriber>("quarn::logic::message::MessageTopicSubscriber")
        .method("registerTopic", &MessageTopicSubscriber::registerTopic);
    // Only the name is registered here: the topic registry gets no methods, properties or
    // constructor.
    Reflector<MessageTopicRegistry>("quarn::logic::message::MessageTopicRegistry");
}

void reflectMessageHub()
{
    // The hub has two bases, so members registered for the peer and registerTopic from the
    // subscriber both belong to it.
    Reflector<MessageHub>("quarn::logic::message::MessageHub")
        .base<quarn::io::net::Peer>()
        .base<MessageTopicSubscriber>()
        .constructor<>()
        .refPtr();
}

} // namespace quarn::logicreflectors
