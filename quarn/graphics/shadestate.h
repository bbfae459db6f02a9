/*
 * Holds a shading mode and a flag for normalising normals as one render state. The setters go
 * through change() of the base class, while merge and equalsImpl treat both settings together. The
 * constructors are protected, so objects come from derived classes.
 */
#pragma once

#include "quarn/graphics/renderstate.h"

namespace quarn::graphics {

// Flat or smooth shading.
class ShadeState : public RenderState
{
public:
    enum Mode : std::int32_t { SHADE_FLAT = 0, SHADE_GOURAUD = 1, SHADE_PHONG = 2 };

    Mode getMode() const { return m_mode; }
    void setMode(Mode mode) { change(m_mode, mode); }
    bool getNormalizeNormals() const { return m_normalizeNormals; }
    // For geometry drawn scaled, whose normals the back end must renormalise.
    void setNormalizeNormals(bool normalize) { change(m_normalizeNormals, normalize); }

    void merge(const RenderState& other) override;

protected:
    explicit ShadeState(RenderStateCache* cache) : RenderState(ID_SHADE, cache) {}
    ShadeState(const ShadeState&) = default;
    ShadeState& operator=(const ShadeState&) = default;

    bool equalsImpl(const RenderState& other) const override;

private:
    // Smooth shading applies until setMode or a merge chooses another mode.
    Mode m_mode = SHADE_GOURAUD;
    bool m_normalizeNormals = false;
};

using ShadeStateRefPtr = quarn::core::RefPtr<ShadeState>;

} // namespace quarn::graphics
