#pragma once

#include <vector>

#include "quarn/graphics/shader.h"

namespace quarn::graphics {

// A shader drawn once per pass, each pass with a shader of its own. Its own
// slots are not applied.
class MultiPassShader : public Shader
{
public:
    using PassList = std::vector<ShaderRefPtr>;

    MultiPassShader() = default;
    MultiPassShader(const MultiPassShader& other);
    ~MultiPassShader() override;

    // Shares the pass shaders.
    MultiPassShader* clone() override;
    // Finishes the previous pass, then applies this one; an index beyond
    // the passes does nothing and sends nothing.
    std::uint32_t apply(std::uint32_t pass, const quarn::render::DrawingContext* context) override;
    void finish() override;
    bool isTransparent() const override;
    std::uint32_t passCount() const override { return static_cast<std::uint32_t>(m_passes.size()); }
    // Updates the passes and nothing else.
    void update(double time, double deltaTime) override;

    const PassList& getPasses() const { return m_passes; }
    // Null is ignored.
    void addPass(const ShaderRefPtr& pass);
    // Removes every entry of that shader.
    void removePass(const ShaderRefPtr& pass);
    void clearPasses();

private:
    PassList m_passes;
};

using MultiPassShaderRefPtr = quarn::core::RefPtr<MultiPassShader>;

} // namespace quarn::graphics
