#pragma once

#include <map>
#include <string>

#include "quarn/logic/message/message.h"
#include "quarn/reflect/value.h"

namespace quarn::logic::message {

// A message whose content is a set of named reflected values; scripts and
// the network send these.
class GenericMessage : public Message
{
public:
    using ParameterMap = std::map<std::string, quarn::reflect::Value>;

    // No type and the time stamp 0.
    GenericMessage();
    explicit GenericMessage(MessageType* type);
    GenericMessage(const GenericMessage& other) = default;

    // Parameters belong to a type: a new type starts without them.
    void setMessageType(MessageType* type) override;
    Message* clone() const override;

    // The stored value; a missing name is inserted empty first.
    quarn::reflect::Value& parameter(const std::string& name) { return m_parameters[name]; }
    void setParameter(const std::string& name, const quarn::reflect::Value& value) { m_parameters[name] = value; }
    const ParameterMap& parameters() const { return m_parameters; }

private:
    ParameterMap m_parameters;
};

using GenericMessageRefPtr = quarn::core::RefPtr<GenericMessage>;

} // namespace quarn::logic::message
