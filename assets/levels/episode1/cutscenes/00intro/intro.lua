-- The start of a new game: the radio speaks, the screen fades out and the
-- demo level loads.
require "cutscene"
local scenario = director()

scenario:freeze()
scenario:communicate("radio", "Pellix, can you hear me? Find the crystal and cut it!",
    quarn.pebblewick.Bubble.TOP, 0.0, false, 3.0)
scenario.time = scenario.time + 3.0
scenario:fadeScreen(quarn.pebblewick.Scenario.FADE_OUT, 1.0)
scenario.time = scenario.time + 1.0
scenario:loadLevel("demo01", "")
