-- The demo has no level "02bridge": its cutscene only fades the picture in.
require "cutscene"
local scenario = director()

scenario:startDark()
scenario:fadeScreen(quarn.pebblewick.Scenario.FADE_IN, 1.0)
