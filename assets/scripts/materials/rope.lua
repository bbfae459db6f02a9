-- The rope's material ("materials.rope"): the tube drawn by a Cg program
-- pair. The vertex program reads the float uniform "length", which the rope
-- sets to its joint's length whenever it is built.
function initMaterial(shader)
    local programs = shader:getOrCreateShaderProgramState()
    programs.vertexProgram = quarn.graphics.ShaderProgram.loadFromFile("rope_vp.cg", 0)
    programs.fragmentProgram = quarn.graphics.ShaderProgram.loadFromFile("rope_fp.cg", 1)
    programs.vertexUniforms:add(quarn.graphics.ShaderProgramState.createModelViewProjectionMatrixUniform())
    programs.vertexUniforms:add(quarn.graphics.uniforms.FloatUniform(1.0, "length"))
    programs.fragmentUniforms:add(quarn.graphics.uniforms.VectorUniform(0.55, 0.42, 0.27, "ropeColor", false))
end
