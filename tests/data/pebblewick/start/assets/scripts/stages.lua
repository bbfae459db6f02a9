-- One stage that runs a few frames and then closes the game.
local manager = quarn.pebblewick.StageManager.instance()
manager:addStage(quarn.pebblewick.Stage("start", "startstage.lua"))
manager:startDefaultStage()
