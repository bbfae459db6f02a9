#pragma once

#include <vector>

#include "quarn/graphics/material.h"

namespace quarn::graphics {

// Combines the shaders of its parts: later parts win, texture units add up.
class CompositeMaterial : public Material
{
public:
    using MaterialList = std::vector<MaterialRefPtr>;

    CompositeMaterial() = default;
    CompositeMaterial(const CompositeMaterial& other);

    void getColors(std::int32_t a, std::int32_t b, std::int32_t c, Color& first, Color& second) override;
    // Shares the parts.
    CompositeMaterial* clone() override;
    void buildShader(Shader& shader) override;

    const MaterialList& getMaterials() const { return m_materials; }
    // A null part would break the build: it throws.
    void addMaterial(const MaterialRefPtr& material);
    void removeMaterial(const MaterialRefPtr& material);
    void clearMaterials();

private:
    MaterialList m_materials;
};

using CompositeMaterialRefPtr = quarn::core::RefPtr<CompositeMaterial>;

} // namespace quarn::graphics
