/*
 * Holds an edited value between an editor and a reflected property: a property proxy reads it on
 * construction, and setValue stores an edit and may write it on.
 */
#include "quarn/modules/gui/propertypanel/dataproxy.h"

#include "quarn/reflect/property.h"

namespace quarn::gui {

void DataProxy::setValue(const quarn::reflect::Value& value)
{
    // getValue returns m_value by reference, so it can come back as the argument; the copy is
    // skipped but the write still happens.
    if (&value != &m_value)
        m_value = value;
    m_modified = true;
    if (m_writeThrough) {
        write();
        m_modified = false;
    }
}

PropertyDataProxy::PropertyDataProxy(quarn::reflect::Property* property, const quarn::reflect::Value& object)
    : m_property(property), m_object(object)
{
    m_writeThrough = true;
    m_value = m_property->getValue(m_object);
}

void PropertyDataProxy::read()
{
    m_value = m_property->getValue(m_object);
}

void PropertyDataProxy::write()
{
    m_property->setValue(m_object, m_value);
}

ContainerDataProxy::ContainerDataProxy(quarn::reflect::Property* property, const quarn::reflect::Value& object)
    : m_property(property), m_object(object)
{
    m_writeThrough = true;
}

} // namespace quarn::gui
