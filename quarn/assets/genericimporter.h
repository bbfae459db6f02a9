#pragma once

#include <type_traits>

#include "quarn/assets/defaultresource.h"
#include "quarn/assets/importer.h"

namespace quarn::assets {

// Base of the format importers: T is the class filled, KIND the identifier
// code of that kind of object.
template <class T, quarn::core::Identifier::Code KIND>
class GenericImporter : public Importer
{
public:
    ResourceRefPtr load(std::istream& stream) override
    {
        quarn::core::RefPtr<T> object(new T);
        if (!importStream(stream, *object))
            return nullptr;
        return wrapImpl(object);
    }

    quarn::core::Identifier getResourceType() const override { return quarn::core::Identifier(KIND); }

    bool importInto(std::istream& stream, quarn::core::RefCounted* target) override
    {
        T* object = dynamic_cast<T*>(target);
        return object && importStream(stream, *object);
    }

    virtual bool importStream(std::istream& stream, T& object) = 0;

protected:
    // The resource that carries a freshly imported object: the object itself
    // when it is a resource, else a default resource holding it. The kinds
    // that have a resource class of their own override this.
    virtual ResourceRefPtr wrapImpl(const quarn::core::RefPtr<T>& object)
    {
        if constexpr (std::is_base_of_v<Resource, T>) {
            return ResourceRefPtr(object.get());
        } else {
            DefaultResourceRefPtr resource(new DefaultResource);
            resource->setData(object.get(), 0);
            return ResourceRefPtr(resource.get());
        }
    }
};

} // namespace quarn::assets
