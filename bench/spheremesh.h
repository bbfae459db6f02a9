#pragma once
// A closed sphere of shared vertices, rings of `slices` vertices between two
// poles, wound counter-clockwise seen from outside, with radial noise: the
// shape of a rock mesh as the benchmarks feed it to the mesh tools.
#include <array>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace quarnbench {

struct SphereMesh
{
    std::vector<std::array<float, 3>> positions;
    std::vector<std::uint32_t> indices;

    std::uint32_t triangleCount() const { return std::uint32_t(indices.size() / 3); }

    // 2 * slices * (stacks - 1) triangles, slices * (stacks - 1) + 2 vertices.
    SphereMesh(std::uint32_t slices, std::uint32_t stacks, float noise, unsigned seed)
    {
        std::mt19937 random(seed);
        std::uniform_real_distribution<float> scale(1.0f - noise, 1.0f + noise);
        const float pi = 3.14159265358979f;
        positions.push_back({0.0f, 1.0f, 0.0f});
        for (std::uint32_t r = 1; r < stacks; ++r) {
            const float theta = pi * float(r) / float(stacks);
            for (std::uint32_t s = 0; s < slices; ++s) {
                const float phi = 2.0f * pi * float(s) / float(slices);
                const float f = scale(random);
                positions.push_back({f * std::sin(theta) * std::cos(phi), f * std::cos(theta),
                                     -f * std::sin(theta) * std::sin(phi)});
            }
        }
        positions.push_back({0.0f, -1.0f, 0.0f});
        const std::uint32_t bottom = std::uint32_t(positions.size() - 1);
        auto ring = [slices](std::uint32_t r, std::uint32_t s) { return 1 + (r - 1) * slices + s % slices; };
        for (std::uint32_t s = 0; s < slices; ++s)
            add(0, ring(1, s), ring(1, s + 1));
        for (std::uint32_t r = 1; r + 1 < stacks; ++r)
            for (std::uint32_t s = 0; s < slices; ++s) {
                add(ring(r, s), ring(r + 1, s), ring(r + 1, s + 1));
                add(ring(r, s), ring(r + 1, s + 1), ring(r, s + 1));
            }
        for (std::uint32_t s = 0; s < slices; ++s)
            add(ring(stacks - 1, s), bottom, ring(stacks - 1, s + 1));
    }

private:
    void add(std::uint32_t a, std::uint32_t b, std::uint32_t c) { indices.insert(indices.end(), {a, b, c}); }
};

} // namespace quarnbench
