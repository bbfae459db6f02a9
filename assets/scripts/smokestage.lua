-- Ends the game after a few frames.
frames = 0

function updateLevel(stage)
    frames = frames + 1
    if frames == 3 then
        quarn.pebblewick.Kernel.instance():closeApp()
    end
end
