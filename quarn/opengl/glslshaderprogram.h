#pragma once

#include "quarn/graphics/shaderprogram.h"

namespace quarn::opengl {

// A GLSL vertex or fragment shader (types 2 and 3 compile as fragment
// shaders) through the shader-object interface; its compilation links the
// shaders of a program state into one program object.
class GLSLShaderProgram : public quarn::graphics::ShaderProgram
{
public:
    GLSLShaderProgram() = default;
    ~GLSLShaderProgram() override;

    void getListing(std::string& listing) const override;
    quarn::graphics::ShaderProgramCompilation* createCompilation() override;

    // 0 when there is none; a failed compile keeps its object.
    unsigned getShader() const { return m_shader; }

protected:
    void unloadImpl() override;
    void restoreImpl() override;
    void loadCodeImpl(const char* code, std::size_t length, const std::string& origin) override;

private:
    void deleteShader();

    unsigned m_shader = 0;
};

} // namespace quarn::opengl
