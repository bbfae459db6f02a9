-- The stage list. The first stage starts unless the setting game.level
-- names another: "00intro" shows the logos and the title with the main menu,
-- "demo01" is the demo level, "credits" and "retro" are reached from the
-- menus, and "smoke" runs a few frames and ends the game (run.sh uses it
-- without a display).
local pebblewick = quarn.pebblewick
local manager = pebblewick.StageManager.instance()

manager:addStage(pebblewick.Intro("00intro", "00intro.lua"))
-- The menus join the list where the game has them.
local function known(name)
    local found, class = pcall(function() return pebblewick[name] end)
    return found and class or nil
end
local function addMenu(name)
    local class = known(name)
    if class then
        manager:addStage(class())
    end
end
-- The stages draw in the order of this list: each menu comes after the
-- stages it opens over, the title menu after the title, the in-game menu
-- after the levels.
addMenu("MainMenu")
manager:addStage(pebblewick.Level("demo01", "demo01.lua"))
manager:addStage(pebblewick.Credits())
manager:addStage(pebblewick.RetroLevelCollection())
addMenu("IngameMenu")
manager:addStage(pebblewick.Stage("smoke", "smokestage.lua"))
manager:startDefaultStage()
