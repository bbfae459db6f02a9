-- Counts its frames and closes the game after the fifth.
frames = 0

function updateLevel(stage)
    frames = frames + 1
    if frames == 5 then
        quarn.pebblewick.Kernel.instance():closeApp()
    end
end
