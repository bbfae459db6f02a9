-- A ribbon material for the jump tests ("materials.ghormtail"): a Cg pair
-- whose vertex program reads the time since the jump began in the x of
-- the vector uniform "translation".
function initMaterial(shader)
    local programs = shader:getOrCreateShaderProgramState()
    programs.vertexProgram = quarn.graphics.ShaderProgram.loadFromFile("ghormtail_vp.cg", 0)
    programs.fragmentProgram = quarn.graphics.ShaderProgram.loadFromFile("ghormtail_fp.cg", 1)
    programs.vertexUniforms:add(quarn.graphics.ShaderProgramState.createModelViewProjectionMatrixUniform())
    programs.vertexUniforms:add(quarn.graphics.uniforms.VectorUniform(0.0, 0.0, 0.0, "translation", false))
end
