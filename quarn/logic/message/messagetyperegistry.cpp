/*
 * Finds or makes message types in one process-wide list, searched from the front by lowered name.
 * Lookup and definition share the same search and the same creation step, so a type first met by
 * lookup, still without topics, is the very object a later definition fills in. The list only
 * grows, so the plain pointers handed out last as long as the registry.
 */
#include "quarn/logic/message/messagetyperegistry.h"

#include "quarn/core/logger.h"
#include "quarn/logic/message/messagetopic.h"

namespace quarn::logic::message {

namespace {

// Byte by byte, A to Z only: names are compared as the bytes they are.
std::string lowered(const std::string& name)
{
    // Works on a copy: "MouseMove" becomes "mousemove", while digits and bytes outside A to Z pass
    // unchanged.
    std::string result = name;
    for (char& c : result)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return result;
}

bool ends(const char* const* list)
{
    // Tested left to right, so a null list or null entry is caught before it is read. Of {"/a",
    // "", "/b"} only "/a" is used.
    return !list || !*list || !**list;
}

} // namespace

MessageTypeRegistry& MessageTypeRegistry::instance()
{
    static MessageTypeRegistry registry;
    return registry;
}

MessageType* MessageTypeRegistry::create(const std::string& lowerName)
{
    // Ids start at 0 and grow with the list, so an id is also the index: the third type gets id 2.
    m_types.emplace_back(new MessageType(m_nextId++, lowerName));
    return m_types.back().get();
}

MessageType* MessageTypeRegistry::getMessageType(const std::string& name)
{
    const std::string lowerName = lowered(name);
    if (MessageType* type = findMessageType(lowerName))
        return type;
    return create(lowerName);
}

MessageType* MessageTypeRegistry::registerMessageType(const std::string& name)
{
    return defineMessageType(name, nullptr, nullptr);
}

MessageType* MessageTypeRegistry::defineMessageType(const std::string& name, const char* const* topicPaths,
                                                    const char* const* parameterNames)
{
    const std::string lowerName = lowered(name);
    MessageType* type = findMessageType(lowerName);
    // Decided before both loops, so a final type gains neither topics nor parameter names; the
    // caller still receives the existing type.
    if (type && type->isFinal()) {
        // The warning has always carried this prefix; log readers filter on it.
        using quarn::core::Logger;
        if (Logger::isListening(Logger::LOG_WARNING))
            quarn::core::log(Logger::LOG_WARNING, "messagetype.cpp", __LINE__)
                << " Messagetype '" << lowerName
                << "' already exists and is finalized. That can lead to unpredictable programm behave."
                << std::endl;
        return type;
    }
    if (!type)
        type = create(lowerName);
    for (const char* const* path = topicPaths; !ends(path); ++path)
        type->addTopic(MessageTopic::findOrCreate(*path));
    for (const char* const* parameter = parameterNames; !ends(parameter); ++parameter)
        type->addParameterName(*parameter);
    return type;
}

MessageType* MessageTypeRegistry::findMessageType(const std::string& lowerName) const
{
    for (const MessageTypeRefPtr& type : m_types)
        if (type->typeName() == lowerName)
            return type.get();
    return nullptr;
}

} // namespace quarn::logic::message
