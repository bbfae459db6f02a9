-- The title: the yard fades in and the main menu comes up over it.
require "cutscene"
local scenario = director()

scenario:startDark()
scenario:fadeScreen(quarn.pebblewick.Scenario.FADE_IN, 1.5)
scenario.time = scenario.time + 1.5
scenario:activateStage("MainMenu", true)
-- The menu stage starts on the next frames; only then can it show itself.
scenario.time = scenario.time + 0.5
scenario:showMainMenu()
