#pragma once

#include <string>
#include <vector>

#include "quarn/graphics/material.h"
#include "quarn/graphics/texture.h"

namespace quarn::fx::postprocess {

// One direction of a separable Gaussian blur: a fragment program generated
// from the filter's weights and offsets, sampling the texture at pairs of
// taps with one bilinear fetch each.
class BlurMaterial : public quarn::graphics::Material
{
public:
    // The paired taps from the centre outwards: weights and offsets in
    // texture coordinates, entry 0 the centre.
    struct Taps
    {
        std::vector<float> weights;
        std::vector<float> offsets;
    };

    BlurMaterial() = default;
    BlurMaterial(const BlurMaterial& other);
    ~BlurMaterial() override;

    BlurMaterial* clone() override;
    void buildShader(quarn::graphics::Shader& shader) override;

    // The filter of a kernel of that many taps, with texel offsets over an
    // extent of that many texels; the full symmetric kernel sums to 1.
    static Taps computeTaps(float standardDeviation, std::int32_t kernelSize, float extent);
    static const char* const VERTEX_PROGRAM;
    std::string fragmentProgram() const;

    // Refused (with an exception) unless 1 to 4 of the letters r, g, b, a:
    // the text becomes part of the program source.
    static void checkSwizzle(const std::string& swizzle);
    static void checkKernelSize(std::int32_t kernelSize);
    static void checkStandardDeviation(float standardDeviation);

    float getStandardDeviation() const { return m_standardDeviation; }
    void setStandardDeviation(float standardDeviation);
    std::int32_t getKernelSize() const { return m_kernelSize; }
    void setKernelSize(std::int32_t kernelSize);
    bool isHorizontal() const { return m_horizontal; }
    void setHorizontal(bool horizontal);
    const std::string& getSwizzle() const { return m_swizzle; }
    void setSwizzle(const std::string& swizzle);
    quarn::graphics::Texture* getTexture() const { return m_texture.get(); }
    void setTexture(quarn::graphics::Texture* texture);

private:
    // Texels along the blur direction; 1 without a texture.
    float extent() const;

    float m_standardDeviation = 3.0f;
    std::int32_t m_kernelSize = 5;
    bool m_horizontal = true;
    std::string m_swizzle = "rgba";
    quarn::graphics::TextureRefPtr m_texture;
};

using BlurMaterialRefPtr = quarn::core::RefPtr<BlurMaterial>;

} // namespace quarn::fx::postprocess
