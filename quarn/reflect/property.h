#pragma once

#include <memory>
#include <string>

#include "quarn/reflect/annotationset.h"
#include "quarn/reflect/propertygetter.h"
#include "quarn/reflect/propertysetter.h"
#include "quarn/reflect/symbol.h"

namespace quarn::reflect {

class ContainerAnnotation;
class Type;
class Value;

class Property : public Symbol
{
public:
    // No getter, no setter, read-only, not static, not hidden.
    Property(const std::string& name, Type* type);
    ~Property() override;

    Value getValue(const Value& object) const;
    void setValue(const Value& object, const Value& value) const;

    // No setter makes it read-only, unless it is a container that can be modified.
    bool isReadOnly() const;
    bool isStatic() const { return m_isStatic; }
    void setStatic(bool isStatic) { m_isStatic = isStatic; }
    bool hidden() const { return m_hidden; }
    void setHidden(bool hidden) { m_hidden = hidden; }

    ContainerAnnotation* getContainerAnnotation() const { return m_annotations.containerAnnotation(); }
    AnnotationSet& annotationSet() { return m_annotations; }
    const AnnotationSet& annotationSet() const { return m_annotations; }

    Type* type() const { return m_type; }
    PropertyGetter* getter() const { return m_getter; }
    PropertySetter* setter() const { return m_setter.get(); }
    // Takes the getter. One that is also a counted setter (a public member
    // accessor) is held by a reference instead, so either slot may let go first.
    void setGetter(PropertyGetter* getter);
    void setSetter(PropertySetter* setter);

private:
    Type* m_type;
    PropertyGetter* m_getter = nullptr;
    PropertySetterRefPtr m_setter;
    bool m_readOnly = true;
    bool m_isStatic = false;
    bool m_hidden = false;
    AnnotationSet m_annotations;
};

} // namespace quarn::reflect
