-- Onto a far camera at once, onto a near one over two seconds with its
-- field of view, then the look back to where the game camera looked.
local Scenario = quarn.pebblewick.Scenario
director:freeze()
director:slipIntoCutsceneCamera("overview", 0, Scenario.LINEAR)
director.time = 1
director:slipIntoCutsceneCamera("nowhere", 2, Scenario.SMOOTH)
director:slipIntoCutsceneCameraFov("close", 2, Scenario.SMOOTH)
director.time = 4
director:lookBack(1)
