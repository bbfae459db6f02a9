#pragma once

#include <string>

#include "quarn/graphics/material.h"
#include "quarn/modules/cg/cgeffecthandle.h"

namespace quarn::graphics {
class ShaderProgramState;
class TextureState;
}

namespace quarn::cg {

// A material described by a CgFX effect. Building its shader translates the
// effect into engine objects: the pass programs become Cg programs of the
// program state, matrix parameters with a standard semantic become matrix
// uniforms, samplers become texture units with their textures and sampler
// uniforms, and the CullFace and DepthFunc pass states the cull and depth
// states. Later passes and techniques overwrite what earlier ones set.
class CgFXMaterial : public quarn::graphics::Material
{
public:
    CgFXMaterial() = default;
    // Shares the effect with the source; the last holder frees it.
    CgFXMaterial(const CgFXMaterial& other) = default;
    ~CgFXMaterial() override = default;

    quarn::graphics::Material* clone() override { return new CgFXMaterial(*this); }
    void buildShader(quarn::graphics::Shader& shader) override;

    // Parses the effect; its listing, or "Unable to create effect!", as
    // quarn::core::Exception when it is refused. The previous effect goes.
    void loadFromString(const std::string& text);
    // Reads the file through the asset manager; FileNotFoundException when
    // it is missing.
    void loadFromFile(const std::string& fileName);

    const CgEffectHandleRefPtr& getEffect() const { return m_effect; }

private:
    void translateProgram(CGstateassignment assignment, int type, quarn::graphics::Shader& shader,
                          quarn::graphics::ShaderProgramState& programs);
    void translateSampler(CGparameter sampler, const char* semantic, quarn::graphics::Shader& shader,
                          quarn::graphics::ShaderProgramState& programs);

    CgEffectHandleRefPtr m_effect;
};

using CgFXMaterialRefPtr = quarn::core::RefPtr<CgFXMaterial>;

} // namespace quarn::cg
