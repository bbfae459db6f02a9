-- The stage list. The first stage starts unless the setting game.level
-- names another: "title" shows the empty scene until the window closes,
-- "smoke" runs a few frames and ends the game (run.sh uses it without a
-- display).
local manager = quarn.pebblewick.StageManager.instance()
manager:addStage(quarn.pebblewick.Stage("title", ""))
manager:addStage(quarn.pebblewick.Stage("smoke", "smokestage.lua"))
manager:startDefaultStage()
