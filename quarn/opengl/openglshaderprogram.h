#pragma once

#include "quarn/graphics/shaderprogram.h"

namespace quarn::opengl {

// An ARB assembly vertex program (type 0) or fragment program (any other
// type). Its uniforms fill the program's local parameters in list order,
// from index 0: one each, four for a matrix (its rows); arrays are skipped.
class OpenGLShaderProgram : public quarn::graphics::ShaderProgram
{
public:
    OpenGLShaderProgram() = default;
    ~OpenGLShaderProgram() override;

    // The source text.
    void getListing(std::string& listing) const override;
    quarn::graphics::ShaderProgramCompilation* createCompilation() override;

    unsigned getProgramId() const { return m_programId; }
    // GL_VERTEX_PROGRAM_ARB for type 0, GL_FRAGMENT_PROGRAM_ARB otherwise.
    unsigned getTarget() const;

protected:
    void unloadImpl() override;
    void restoreImpl() override;
    void loadCodeImpl(const char* code, std::size_t length, const std::string& origin) override;

private:
    unsigned m_programId = 0;
};

} // namespace quarn::opengl
