/*
 * Fills itself through ResourceLoader and keeps only the data object and size of the resource that
 * comes back.
 */
#include "quarn/assets/defaultresource.h"

#include "quarn/assets/resourceloader.h"

namespace quarn::assets {

void DefaultResource::setData(quarn::core::RefCounted* object, std::uint32_t size)
{
    m_data = object;
    m_size = size;
}

void DefaultResource::loadImpl(Asset& asset)
{
    ResourceRefPtr loaded = ResourceLoader::loadResourceFromAsset(&asset);
    if (loaded) {
        // The reference taken in setData keeps the object alive once the loader's resource is
        // released on return.
        setData(loaded->data(), loaded->size());
    } else {
        m_data = nullptr;
        m_size = 0;
    }
}

void DefaultResource::unloadImpl() { m_data = nullptr; }

void DefaultResource::restoreImpl()
{
    // Without a source asset, as after a bare setData, there is nothing to reload from.
    if (getSourceAsset())
        loadImpl(*getSourceAsset());
}

} // namespace quarn::assets
