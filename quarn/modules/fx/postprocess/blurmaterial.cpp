#include "quarn/modules/fx/postprocess/blurmaterial.h"

#include <cmath>
#include <sstream>

#include "quarn/core/exception.h"
#include "quarn/graphics/cullstate.h"
#include "quarn/graphics/depthbufferstate.h"
#include "quarn/graphics/display.h"
#include "quarn/graphics/pixelbuffer.h"
#include "quarn/graphics/shader.h"
#include "quarn/graphics/shaderprogram.h"
#include "quarn/graphics/shaderprogramstate.h"
#include "quarn/graphics/texturestate.h"

namespace quarn::fx::postprocess {

using quarn::graphics::Display;
using quarn::graphics::ShaderProgram;
using quarn::graphics::TextureUnit;

const char* const BlurMaterial::VERTEX_PROGRAM =
    "void main(float4 position: POSITION, float2 texCoord: TEXCOORD0, out float4 outPosition: POSITION, out float2 "
    "outTexCoord: TEXCOORD0) {\n"
    "  outPosition = position;\n"
    "  outTexCoord = texCoord;\n"
    "}\n";

BlurMaterial::BlurMaterial(const BlurMaterial& other)
    : Material(other), m_standardDeviation(other.m_standardDeviation), m_kernelSize(other.m_kernelSize),
      m_horizontal(other.m_horizontal), m_swizzle(other.m_swizzle), m_texture(other.m_texture)
{
}

BlurMaterial::~BlurMaterial() = default;

BlurMaterial* BlurMaterial::clone()
{
    return new BlurMaterial(*this);
}

void BlurMaterial::checkSwizzle(const std::string& swizzle)
{
    const bool valid = !swizzle.empty() && swizzle.size() <= 4 &&
                       swizzle.find_first_not_of("rgba") == std::string::npos;
    if (!valid)
        throw quarn::core::Exception("A blur swizzle is one to four of the channels r, g, b and a, not '" + swizzle +
                                         "'",
                                     QUARN_FILE, __LINE__, "quarn::fx::postprocess::BlurMaterial::checkSwizzle");
}

void BlurMaterial::checkKernelSize(std::int32_t kernelSize)
{
    if (kernelSize < 1)
        throw quarn::core::Exception("A blur kernel has at least one tap, not " + std::to_string(kernelSize),
                                     QUARN_FILE, __LINE__, "quarn::fx::postprocess::BlurMaterial::checkKernelSize");
}

void BlurMaterial::checkStandardDeviation(float standardDeviation)
{
    if (!(standardDeviation > 0.0f))
        throw quarn::core::Exception("A blur's standard deviation must be greater than 0, not " +
                                         std::to_string(standardDeviation),
                                     QUARN_FILE, __LINE__,
                                     "quarn::fx::postprocess::BlurMaterial::checkStandardDeviation");
}

BlurMaterial::Taps BlurMaterial::computeTaps(float standardDeviation, std::int32_t kernelSize, float extent)
{
    checkKernelSize(kernelSize);
    checkStandardDeviation(standardDeviation);
    const std::int32_t n = (kernelSize + 1) / 2;
    const float variance = standardDeviation * standardDeviation;
    std::vector<float> w(static_cast<std::size_t>(n)), o(static_cast<std::size_t>(n));
    float sum = 0.0f;
    for (std::int32_t i = 0; i < n; ++i) {
        w[i] = std::exp(-float(i * i) / (2.0f * variance)) / std::sqrt(6.2831855f * variance);
        o[i] = float(i) / extent;
        sum += i == 0 ? w[i] : 2.0f * w[i];
    }
    // Spread what the truncated kernel misses over all its taps.
    const float correction = (1.0f - sum) / float(2 * n - 1);
    for (float& weight : w)
        weight += correction;

    // Neighbouring taps share one bilinear fetch between them.
    Taps taps;
    const std::int32_t m = n / 2 + 1;
    taps.weights.push_back(w[0]);
    taps.offsets.push_back(0.0f);
    for (std::int32_t j = 1; j < m; ++j) {
        const std::int32_t a = 2 * j - 1;
        const std::int32_t b = 2 * j;
        if (b >= n) {
            taps.weights.push_back(w[a]);
            taps.offsets.push_back(o[a]);
            continue;
        }
        const float weight = w[a] + w[b];
        taps.weights.push_back(weight);
        taps.offsets.push_back((o[a] * w[a] + o[b] * w[b]) / weight);
    }
    return taps;
}

float BlurMaterial::extent() const
{
    const quarn::graphics::PixelBuffer* pixels = m_texture ? m_texture->getPixelBuffer() : nullptr;
    if (!pixels)
        return 1.0f;
    const std::uint32_t size = m_horizontal ? pixels->getWidth() : pixels->getHeight();
    return size > 0 ? float(size) : 1.0f;
}

std::string BlurMaterial::fragmentProgram() const
{
    const Taps taps = computeTaps(m_standardDeviation, m_kernelSize, extent());
    const std::string& s = m_swizzle;
    const char* direction = m_horizontal ? "float2(offsets[i], 0)" : "float2(0, offsets[i])";
    std::ostringstream out;
    out << "const float weights[] = { ";
    for (float weight : taps.weights)
        out << weight << ", ";
    out << "};\n";
    out << "const float offsets[] = { ";
    for (float offset : taps.offsets)
        out << offset << ", ";
    out << "};\n";
    out << "float4 main(float2 texCoord: TEXCOORD0,\n";
    out << "            uniform sampler2D source: TEXUNIT0) : COLOR {\n";
    out << "  float4 sum = float4(0, 0, 0, 1);\n";
    out << "  sum." << s << " = tex2D(source, texCoord)." << s << " * weights[0];\n";
    out << "  for (int i = 1; i < " << taps.weights.size() << "; i++) {\n";
    for (const char* sign : {"+ ", "- "})
        out << "    sum." << s << " += tex2D(source, texCoord " << sign << direction << ")." << s
            << " * weights[i];\n";
    out << "  }\n";
    // A float4 program cannot return fewer channels: with a shorter swizzle
    // the whole sum goes out, its other channels at their start values.
    if (s.size() == 4)
        out << "  return sum." << s << ";\n";
    else
        out << "  return sum;\n";
    out << "}\n";
    return out.str();
}

void BlurMaterial::buildShader(quarn::graphics::Shader& shader)
{
    Display& display = Display::instance();
    quarn::graphics::ShaderProgramState* programs = shader.getShaderProgramState();
    if (!programs) {
        programs = display.createShaderProgramState();
        shader.setShaderProgramState(programs);
    }
    programs->setVertexProgram(ShaderProgram::loadFromString(ShaderProgram::LANGUAGE_CG, VERTEX_PROGRAM,
                                                             quarn::graphics::shaderprogram::TYPE_VERTEX_PROGRAM));
    programs->setFragmentProgram(ShaderProgram::loadFromString(
        ShaderProgram::LANGUAGE_CG, fragmentProgram(), quarn::graphics::shaderprogram::TYPE_FRAGMENT_PROGRAM));

    quarn::graphics::TextureState* textures = shader.getOrCreateTextureState();
    textures->setTexture(0, m_texture);
    textures->setMipMapping(0, TextureUnit::MIPMAP_NONE);
    textures->setWrap(0, TextureUnit::WRAP_CLAMP_TO_EDGE);

    quarn::graphics::CullState* cull = display.createCullState();
    cull->setMode(quarn::graphics::CullState::CULL_NONE);
    shader.setCullState(cull);

    quarn::graphics::DepthBufferState* depth = shader.getOrCreateDepthBufferState();
    depth->setEnabled(false);
    depth->setWritable(false);
}

void BlurMaterial::setStandardDeviation(float standardDeviation)
{
    checkStandardDeviation(standardDeviation);
    if (standardDeviation != m_standardDeviation) {
        m_standardDeviation = standardDeviation;
        setDirty();
    }
}

void BlurMaterial::setKernelSize(std::int32_t kernelSize)
{
    checkKernelSize(kernelSize);
    if (kernelSize != m_kernelSize) {
        m_kernelSize = kernelSize;
        setDirty();
    }
}

void BlurMaterial::setHorizontal(bool horizontal)
{
    if (horizontal != m_horizontal) {
        m_horizontal = horizontal;
        setDirty();
    }
}

void BlurMaterial::setSwizzle(const std::string& swizzle)
{
    checkSwizzle(swizzle);
    if (swizzle != m_swizzle) {
        m_swizzle = swizzle;
        setDirty();
    }
}

void BlurMaterial::setTexture(quarn::graphics::Texture* texture)
{
    if (texture != m_texture.get()) {
        m_texture = texture;
        setDirty();
    }
}

} // namespace quarn::fx::postprocess
