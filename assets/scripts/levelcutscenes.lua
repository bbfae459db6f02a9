-- Registers a level's cutscene scripts with its resource provider: the
-- cutscene "name" is the resource "cutscenes.name", read from the file
-- name .. ".lua" in the level's cutscene folder.
levelcutscenes = levelcutscenes or {}

function levelcutscenes.register(level, names)
    local provider = level.resourceProvider
    for _, name in ipairs(names) do
        provider:registerObjectResource("cutscenes." .. string.lower(name),
            quarn.logic.Script.loadFromFile(name .. ".lua"))
    end
end

return levelcutscenes
