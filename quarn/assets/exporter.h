#pragma once

#include <ostream>

#include "quarn/assets/asset.h"
#include "quarn/core/refcounted.h"
#include "quarn/threads/task.h"

namespace quarn::assets {

// Writes an object to a stream in one format.
class Exporter : public quarn::threads::HeavyTask
{
public:
    // The index-th extension, as resource loaders list theirs.
    virtual const char* extension(unsigned index) const = 0;
    // True on success.
    virtual bool exportInto(std::ostream& stream, quarn::core::RefCounted* object) = 0;

    // Writes the object into an asset already opened for output.
    void exportAsset(Asset* asset, quarn::core::RefCounted* object);
};

template <class T>
class GenericExporter : public Exporter
{
public:
    bool exportInto(std::ostream& stream, quarn::core::RefCounted* object) override
    {
        T* typed = dynamic_cast<T*>(object);
        return typed && exportStream(stream, *typed);
    }

    virtual bool exportStream(std::ostream& stream, T& object) = 0;
};

} // namespace quarn::assets
