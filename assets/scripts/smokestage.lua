-- Ends the game after a few frames, unless the stage baker runs through
-- the stages: then it ends the game itself.
local registry = quarn.pebblewick.kernel.Settings.registryMutable()

frames = 0

function updateLevel(stage)
    frames = frames + 1
    if frames == 3 and registry:getValue("game.bake") ~= "true" then
        quarn.pebblewick.Kernel.instance():closeApp()
    end
end
