#pragma once

#include "quarn/graphics/display.h"
#include "quarn/reflect/type.h"
#include "quarn/reflect/typeregistry.h"
#include "quarn/serialize/defaultserializer.h"

namespace quarn::graphics::serializers {

// A render state through its properties, made by the display's creation
// operation for its class, so it loads on whatever display reads it.
template <class State>
class RenderStateSerializer : public quarn::serialize::DefaultSerializer
{
public:
    using Create = State* (Display::*)();

    RenderStateSerializer(Display& display, Create create) : m_display(&display), m_create(create) {}

    quarn::reflect::Value createInstance(const quarn::reflect::Type&) override
    {
        return quarn::reflect::Value((m_display->*m_create)());
    }
    Serializer* clone() const override { return new RenderStateSerializer(*this); }
    // The reflected name of the state class, not of the display's subclass.
    std::string typeName(const quarn::reflect::Value& value) override
    {
        const quarn::reflect::Type* type =
            quarn::reflect::TypeRegistry::instance().findType(quarn::reflect::TypeInfoPtr::of<State>());
        return type ? type->name() : DefaultSerializer::typeName(value);
    }

private:
    Display* m_display;
    Create m_create;
};

} // namespace quarn::graphics::serializers
