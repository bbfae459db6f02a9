#pragma once

#include <string>

#include "quarn/reflect/containerannotation.h"
#include "quarn/reflect/property.h"
#include "quarn/reflect/reflectorbase.h"

namespace quarn::reflect {

// Registration of container properties: the property's value type is the
// iterator's element type; the accessors go into its annotation, which is
// read-only when there is no adder, no remover and no setter.

Property* addContainerProperty(ReflectorBase& owner, const std::string& name, ElementIterator* iterator,
                               ElementCounter* counter, ElementAdder* adder = nullptr,
                               ElementRemover* remover = nullptr);

Property* addMapProperty(ReflectorBase& owner, const std::string& name, ElementCounter* counter,
                         MapElementIterator* iterator, ElementGetter* getter, ElementSetter* setter = nullptr,
                         ElementRemover* remover = nullptr);

} // namespace quarn::reflect
