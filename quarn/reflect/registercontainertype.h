#pragma once

#include <string>

#include "quarn/reflect/annotationset.h"
#include "quarn/reflect/containerannotation.h"
#include "quarn/reflect/containerreach.h"
#include "quarn/reflect/stlcontaineraccessors.h"
#include "quarn/reflect/type.h"
#include "quarn/reflect/typeregistry.h"

namespace quarn::reflect {

// Names a standard sequence type, so that a list a method answers reaches
// scripts under a readable name and can be counted, indexed and walked there.
template <class Container>
Type* registerContainerType(const std::string& name)
{
    using Reach = ContainerGetter<Container>;
    Type* type = TypeRegistry::instance().getType(TypeInfoPtr::of<Container>(), name);
    ContainerAnnotation* container = type->annotationSet().getOrAddContainerAnnotation();
    container->setElementCounter(new STLContainerElementCounter<Reach>());
    container->setElementIterator(new STLContainerElementIterator<Reach>());
    container->setElementGetter(new IndexedElementGetter<Reach>());
    return type;
}

} // namespace quarn::reflect
