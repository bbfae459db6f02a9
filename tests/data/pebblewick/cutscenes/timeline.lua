-- A cutscene spaced by its clock: a fade, music, a hidden lamp, silence.
local Scenario = quarn.pebblewick.Scenario
director:freeze()
director:fadeScreen(Scenario.FADE_OUT, 0.5)
director.time = 0.5
director:playMusic("music.tape_02", true, false)
director.time = director.time + 1.0
director:showEntity("lamp", false)
director:fadeScreen(Scenario.FADE_IN, 0.25)
local stamp = director.time
director.time = 2.0
director:playMusic("", false, false)
-- Reading the clock gives the stamp the next step gets.
assert(stamp == 1.5 and director.time == 2.0)
