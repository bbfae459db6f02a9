/*
 * Guards reads and writes of a property, then hands them to the installed getter or setter. The
 * checks run in a fixed order: container property, missing accessor, null object. One accessor
 * object may fill both slots, so whether the getter is deleted or released is decided at run time,
 * by whether it is reference counted.
 */
#include "quarn/reflect/property.h"

#include <utility>

#include "quarn/core/exception.h"
#include "quarn/reflect/containerannotation.h"
#include "quarn/reflect/value.h"

namespace quarn::reflect {

Property::Property(const std::string& name, Type* type) : Symbol(name), m_type(type) {}

// Only the getter needs this, since the setter's counted pointer lets go by itself.
Property::~Property() { setGetter(nullptr); }

void Property::setGetter(PropertyGetter* getter)
{
    // Without this test, setting the same uncounted getter again would delete the one just stored.
    if (getter == m_getter)
        return;
    if (auto* counted = dynamic_cast<quarn::core::RefCounted*>(getter))
        counted->addReference();
    PropertyGetter* old = std::exchange(m_getter, getter);
    // A null old getter fails the cast and reaches delete, which ignores null.
    if (auto* counted = dynamic_cast<quarn::core::RefCounted*>(old))
        counted->release();
    else
        delete old;
}

Value Property::getValue(const Value& object) const
{
    if (getContainerAnnotation())
        QUARN_THROW(quarn::core::Exception, "Can't get the value of container property '" + name() + "'!");
    if (!m_getter)
        QUARN_THROW(quarn::core::Exception, "Attempt to read property '" + name() + "' which is not readable!");
    if (object.isNullPointer())
        QUARN_THROW(quarn::core::Exception, "Null pointer value");
    Value result;
    m_getter->get(object, result);
    return result;
}

void Property::setValue(const Value& object, const Value& value) const
{
    if (getContainerAnnotation())
        QUARN_THROW(quarn::core::Exception, "Can't set the value of container property '" + name() + "'!");
    if (!m_setter)
        QUARN_THROW(quarn::core::Exception, "Attempt to write property '" + name() + "' which is not writable!");
    if (object.isNullPointer())
        QUARN_THROW(quarn::core::Exception, "Null pointer value");
    m_setter->set(object, value);
}

bool Property::isReadOnly() const
{
    if (ContainerAnnotation* container = getContainerAnnotation())
        if (!container->isReadOnly())
            return false;
    return m_readOnly;
}

void Property::setSetter(PropertySetter* setter)
{
    m_setter = setter;
    m_readOnly = setter == nullptr;
}

} // namespace quarn::reflect
