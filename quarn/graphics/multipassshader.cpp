/*
 * Runs a list of shaders one after another as passes of one shader. The caller applies passes in
 * rising order and then calls finish(): with three passes, apply(1) finishes pass 0, apply(2)
 * finishes pass 1 and finish() ends pass 2.
 */
#include "quarn/graphics/multipassshader.h"

#include <algorithm>

namespace quarn::graphics {

// The list is copied but the pass shaders are shared with the source.
MultiPassShader::MultiPassShader(const MultiPassShader& other) : Shader(other), m_passes(other.m_passes) {}

MultiPassShader::~MultiPassShader() = default;

MultiPassShader* MultiPassShader::clone()
{
    return new MultiPassShader(*this);
}

std::uint32_t MultiPassShader::apply(std::uint32_t pass, const quarn::render::DrawingContext* context)
{
    if (pass >= m_passes.size())
        return 0;
    if (pass > 0)
        m_passes[pass - 1]->finish();
    // Each entry is applied as its own pass 0.
    return m_passes[pass]->apply(0, context);
}

void MultiPassShader::finish()
{
    if (!m_passes.empty())
        m_passes.back()->finish();
}

bool MultiPassShader::isTransparent() const
{
    return std::any_of(m_passes.begin(), m_passes.end(), [](const ShaderRefPtr& pass) { return pass->isTransparent(); });
}

void MultiPassShader::update(double time, double deltaTime)
{
    for (const ShaderRefPtr& pass : m_passes)
        pass->update(time, deltaTime);
}

void MultiPassShader::addPass(const ShaderRefPtr& pass)
{
    // Null is dropped here because the other methods dereference every entry unchecked.
    if (pass)
        m_passes.push_back(pass);
}

void MultiPassShader::removePass(const ShaderRefPtr& pass)
{
    // Removes every occurrence if the shader was added more than once.
    m_passes.erase(std::remove(m_passes.begin(), m_passes.end(), pass), m_passes.end());
}

void MultiPassShader::clearPasses()
{
    m_passes.clear();
}

} // namespace quarn::graphics
