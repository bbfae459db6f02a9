#pragma once

#include <vector>

#include "quarn/objects/grid.h"

namespace quarn::fx {

// A grid bent into a closed surface whose radius in longitude and latitude
// each follows the superformula; one parameter record gives spheres, soft
// cubes, cones, stars and organic forms. The grid supplies the layout,
// texture coordinates and triangles; the shape moves the vertices and
// computes normals by finite differences.
class Supershape : public quarn::objects::Grid
{
public:
    // The superformula parameters of the longitude curve (suffix 1) and the
    // latitude curve (suffix 2), and the preset's display name.
    struct Config
    {
        float a1, b1, m1, n1_1, n2_1, n3_1;
        float a2, b2, m2, n1_2, n2_2, n3_2;
        const char* name;
    };

    static const Config CFG_CUBE;
    static const Config CFG_SPHERE;
    static const Config CFG_CONE;
    static const Config CFG_CYLINDER;
    static const Config CFG_DIAMOND;

    // Starts as a sphere on a grid of 64 by 64 points.
    Supershape();
    Supershape(const Supershape& other) = default;

    void updateMesh() override;
    void updateVertices() override;
    bool classFlag() const override { return false; }
    Visual* clone() const override { return new Supershape(*this); }

    const Config& getConfig() const { return m_config; }
    // Only the vertices are recomputed; the grid stays.
    void setConfig(const Config& config);

    // All twelve built-in presets, the five named constants first.
    static const std::vector<const Config*>& presets();

    // r(t) = (|cos(m t / 4) / a|^n2 + |sin(m t / 4) / b|^n3)^(-1 / n1).
    static float superformula(float a, float b, float m, float n1, float n2, float n3, float t);
    // The surface point at longitude theta and latitude phi.
    static quarn::math::Vector point(const Config& config, float theta, float phi);

private:
    Config m_config;
};

} // namespace quarn::fx
