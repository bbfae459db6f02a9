#pragma once

#include <cstdint>

#include "quarn/assets/resource.h"
#include "quarn/graphics/material.h"

namespace quarn::test {

// A material filed under a resource key, as the resource scripts and the
// preloader file one.
class MaterialResource : public quarn::assets::Resource
{
public:
    explicit MaterialResource(quarn::graphics::Material* material) : m_material(material) {}
    quarn::core::RefCounted* data() override { return m_material.get(); }
    std::uint32_t size() const override { return 0; }

private:
    quarn::graphics::MaterialRefPtr m_material;
};

} // namespace quarn::test
