#pragma once

#include <memory>

#include "quarn/reflect/typeinfoptr.h"
#include "quarn/serialize/serializer.h"

namespace quarn::scene {

// Puts a serializer in the process-wide registry for one operation and puts
// back whatever was registered before when it goes, exceptions included.
class ScopedSerializer
{
public:
    ScopedSerializer(const quarn::reflect::TypeInfoPtr& identity, quarn::serialize::Serializer* serializer);
    ScopedSerializer(const ScopedSerializer&) = delete;
    ScopedSerializer& operator=(const ScopedSerializer&) = delete;
    ~ScopedSerializer();

private:
    quarn::reflect::TypeInfoPtr m_identity;
    std::unique_ptr<quarn::serialize::Serializer> m_previous;
    bool m_active = false;
};

// The graphics serializers registered for the process-wide display while it
// lives; those that were there before stay.
class ScopedGraphicsSerializers
{
public:
    ScopedGraphicsSerializers();
    ScopedGraphicsSerializers(const ScopedGraphicsSerializers&) = delete;
    ScopedGraphicsSerializers& operator=(const ScopedGraphicsSerializers&) = delete;
    ~ScopedGraphicsSerializers();
};

// A new serializer made by its reflected type name; null when that type is
// not registered.
quarn::serialize::Serializer* createSerializerByName(const char* typeName);

} // namespace quarn::scene
