#pragma once

#include "quarn/core/refcounted.h"
#include "quarn/core/refptr.h"
#include "quarn/reflect/value.h"

namespace quarn::reflect {
class Property;
}

namespace quarn::gui {

// The link between one data editor and one property of the shown object:
// the editor shows m_value and hands edited values to setValue.
class DataProxy : public quarn::core::RefCounted
{
public:
    DataProxy() = default;
    ~DataProxy() override = default;

    virtual void read() = 0;
    virtual void write() = 0;

    // Takes a copy of the value; a write-through proxy writes it at once.
    // When the write throws, the proxy stays modified.
    void setValue(const quarn::reflect::Value& value);

    bool isModified() const { return m_modified; }
    bool isWriteThrough() const { return m_writeThrough; }
    const quarn::reflect::Value& getValue() const { return m_value; }

    bool m_modified = false;
    quarn::reflect::Value m_value;

protected:
    bool m_writeThrough = false;
};

using DataProxyRefPtr = quarn::core::RefPtr<DataProxy>;

// Reads and writes one property of an object through reflection.
class PropertyDataProxy : public DataProxy
{
public:
    // Reads the property's value; the reflection layer's exceptions leave.
    PropertyDataProxy(quarn::reflect::Property* property, const quarn::reflect::Value& object);

    void read() override;
    void write() override;

    quarn::reflect::Property* getProperty() const { return m_property; }
    const quarn::reflect::Value& getObject() const { return m_object; }

private:
    quarn::reflect::Property* m_property;
    quarn::reflect::Value m_object;
};

using PropertyDataProxyRefPtr = quarn::core::RefPtr<PropertyDataProxy>;

// Names a container property of an object; the container editor reaches the
// elements itself, so reading and writing do nothing.
class ContainerDataProxy : public DataProxy
{
public:
    ContainerDataProxy(quarn::reflect::Property* property, const quarn::reflect::Value& object);

    void read() override {}
    void write() override {}

    quarn::reflect::Property* getProperty() const { return m_property; }
    const quarn::reflect::Value& getObject() const { return m_object; }

private:
    quarn::reflect::Property* m_property;
    quarn::reflect::Value m_object;
};

using ContainerDataProxyRefPtr = quarn::core::RefPtr<ContainerDataProxy>;

} // namespace quarn::gui
