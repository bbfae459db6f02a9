#pragma once

#include <typeinfo>

#include "quarn/reflect/annotation.h"

namespace quarn::reflect {

// Marks a property whose changes its owner announces through its
// observable, under the property's name, with old and new values of one
// type; tools listen there instead of polling.
class PropertyListenerAnnotation : public Annotation
{
public:
    virtual const std::type_info& valueType() const = 0;
};

template <class T> class GenericPropertyListenerAnnotation : public PropertyListenerAnnotation
{
public:
    const std::type_info& valueType() const override { return typeid(T); }
};

} // namespace quarn::reflect
