#pragma once

#include <string>
#include <vector>

#include "quarn/core/updateable.h"
#include "quarn/graphics/renderstate.h"

namespace quarn::graphics {

class ShaderProgram;
class ShaderProgramCompilation;
class Uniform;
using ShaderProgramRefPtr = quarn::core::RefPtr<ShaderProgram>;
using UniformRefPtr = quarn::core::RefPtr<Uniform>;

// Programmable shading: up to three programs (vertex, fragment, geometry)
// and, for each, the uniforms fed to it. The compiled program pair is made
// on the first application after a change and bound by the shader.
class ShaderProgramState : public RenderState, public quarn::core::Updateable
{
public:
    using UniformList = std::vector<UniformRefPtr>;

    explicit ShaderProgramState(RenderStateCache* cache);
    ShaderProgramState(const ShaderProgramState& other);
    ~ShaderProgramState() override;

    const ShaderProgramRefPtr& getVertexProgram() const { return m_vertexProgram; }
    void setVertexProgram(const ShaderProgramRefPtr& program);
    const ShaderProgramRefPtr& getFragmentProgram() const { return m_fragmentProgram; }
    void setFragmentProgram(const ShaderProgramRefPtr& program);
    const ShaderProgramRefPtr& getGeometryProgram() const { return m_geometryProgram; }

    const UniformList& getVertexUniforms() const { return m_vertexUniforms; }
    const UniformList& getFragmentUniforms() const { return m_fragmentUniforms; }
    const UniformList& getGeometryUniforms() const { return m_geometryUniforms; }
    // Null is ignored; a uniform may be added twice.
    void addVertexUniform(const UniformRefPtr& uniform);
    void addFragmentUniform(const UniformRefPtr& uniform);
    // Removes every entry holding the uniform.
    void removeVertexUniform(const UniformRefPtr& uniform);
    void removeFragmentUniform(const UniformRefPtr& uniform);
    void clearVertexUniforms();
    void clearFragmentUniforms();
    // The first uniform of the list with exactly that name, or null.
    Uniform* getVertexUniformByName(const std::string& name) const;
    Uniform* getFragmentUniformByName(const std::string& name) const;
    // Appends the vertex, fragment and geometry uniforms, in that order.
    void collectUniforms(std::vector<Uniform*>& uniforms) const;

    // New matrix uniforms from the display singleton.
    static Uniform* createProjectionMatrixUniform();
    static Uniform* createViewMatrixUniform();
    static Uniform* createModelViewMatrixUniform();
    static Uniform* createModelViewProjectionMatrixUniform();

    // Null until the first application after a change of programs or
    // uniforms.
    ShaderProgramCompilation* getCompilation() const { return m_compilation; }
    // While a uniform depends on the drawn object, the state is sent at
    // every shader application.
    bool hasPerObjectUniforms() const { return m_perObject; }

    // Compiles when there is no compilation; binding is the shader's work.
    void apply() override;
    bool differs(const RenderState& current) const override;
    // Stage by stage: a different program of the other state replaces this
    // one and drops this stage's uniforms; the other's uniforms replace
    // this state's equal ones and are added. Keeps this state's cache and
    // listener.
    void merge(const RenderState& other) override;
    RenderState* clone() const override;
    void print(std::ostream& out) const override;
    // Updates every uniform, vertex ones first.
    void update(double time, double deltaTime) override;

protected:
    // Programs, uniforms and the per-object flag; the compilation stays.
    ShaderProgramState& operator=(const ShaderProgramState& other);

    bool equalsImpl(const RenderState& other) const override;

    // Runs the compilation step of apply; the null display reuses it.
    void compile();

private:
    void addUniform(UniformList& list, const UniformRefPtr& uniform);
    void removeUniform(UniformList& list, const UniformRefPtr& uniform);
    void clearUniforms(UniformList& list);
    void mergeStage(ShaderProgramRefPtr& program, UniformList& list, const ShaderProgramRefPtr& otherProgram,
                    const UniformList& otherList);
    void programsOrUniformsChanged();
    void destroyCompilation();
    void updatePerObjectFlag();

    ShaderProgramRefPtr m_vertexProgram;
    ShaderProgramRefPtr m_fragmentProgram;
    ShaderProgramRefPtr m_geometryProgram;
    UniformList m_vertexUniforms;
    UniformList m_fragmentUniforms;
    UniformList m_geometryUniforms;
    ShaderProgramCompilation* m_compilation = nullptr;
    bool m_perObject = false;
};

using ShaderProgramStateRefPtr = quarn::core::RefPtr<ShaderProgramState>;

} // namespace quarn::graphics
