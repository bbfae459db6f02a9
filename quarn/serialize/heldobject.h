#pragma once

#include "quarn/core/refcounted.h"
#include "quarn/reflect/value.h"

namespace quarn::serialize {

// Holds a counted object while a load token reads it, and lets it go without
// deleting it: who keeps the object is decided when the load ends.
class HeldObject
{
public:
    explicit HeldObject(const quarn::reflect::Value& value) : m_object(value.getRefCounted())
    {
        if (m_object)
            m_object->addReference();
    }
    ~HeldObject()
    {
        if (m_object)
            m_object->removeReference();
    }
    HeldObject(const HeldObject&) = delete;
    HeldObject& operator=(const HeldObject&) = delete;

private:
    quarn::core::RefCounted* m_object;
};

} // namespace quarn::serialize
