-- The hatch material as a script material: the hatching Cg programs over the
-- colour texture of the material it is combined with (a Maya material's
-- texture in unit 0), with the two hatching pictures in units 2 and 3.
function initMaterial(shader)
    local programs = shader:getOrCreateShaderProgramState()
    programs.vertexProgram = quarn.graphics.ShaderProgram.loadFromFile("hatching_vp.cg", 0)
    programs.fragmentProgram = quarn.graphics.ShaderProgram.loadFromFile("hatching_fp.cg", 1)
    programs.vertexUniforms:add(quarn.graphics.ShaderProgramState.createModelViewProjectionMatrixUniform())
    local textures = shader:getOrCreateTextureState()
    textures:setTexture(2, quarn.graphics.Texture.loadFromFileWithFlags("pur1-3RGB.png", 0))
    textures:setTexture(3, quarn.graphics.Texture.loadFromFileWithFlags("pur4-6RGB.png", 0))
end

-- Each node the material is applied to keeps its own copy; nothing to fit.
function customizeMaterial(node)
end
