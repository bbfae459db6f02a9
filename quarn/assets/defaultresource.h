#pragma once

#include "quarn/assets/resource.h"

namespace quarn::assets {

// Holds whatever object a resource loader made from the source asset.
class DefaultResource : public Resource
{
public:
    DefaultResource() = default;

    quarn::core::RefCounted* data() override { return m_data.get(); }
    std::uint32_t size() const override { return m_size; }

    void setData(quarn::core::RefCounted* object, std::uint32_t size);

protected:
    void loadImpl(Asset& asset) override;
    void unloadImpl() override;
    void restoreImpl() override;

private:
    quarn::core::RefCountedRefPtr m_data;
    std::uint32_t m_size = 0;
};

using DefaultResourceRefPtr = quarn::core::RefPtr<DefaultResource>;

} // namespace quarn::assets
