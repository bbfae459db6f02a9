-- Ends the game after a few frames, unless the stage baker runs through
-- the stages: then it ends the game itself.
require "settings"

frames = 0

function updateLevel(stage)
    frames = frames + 1
    if frames == 3 and not settings.game.bake then
        quarn.pebblewick.Kernel.instance():closeApp()
    end
end
