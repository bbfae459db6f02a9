#pragma once

#include <string>

#include "apps/pebblewick/model/entity.h"

namespace quarn::pebblewick {

// An entity whose class identifier is data: the world model files it under
// its type.
class GenericEntity : public Entity
{
public:
    GenericEntity(ActivationBehavoir activation = AB_AUTOMATIC, ResetBehavior reset = RB_RESET,
                  BodyBehavior body = BO_NONE)
        : Entity(activation, reset, body)
    {
    }
    GenericEntity(const GenericEntity& other) = default;

    quarn::core::Identifier identifier() const override { return m_type; }
    Entity* clone() const override { return new GenericEntity(*this); }

    std::string getType() const { return m_type.decode(); }
    // A text that is no valid identifier is logged and stored as "invalid".
    void setType(const std::string& type);

private:
    quarn::core::Identifier m_type;
};

using GenericEntityRefPtr = quarn::core::RefPtr<GenericEntity>;

} // namespace quarn::pebblewick
