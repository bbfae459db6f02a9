-- The title level: a quiet yard behind the logos and the main menu. Once
-- loaded it plays the title cutscene, which brings up the main menu; "New
-- game" there plays the cutscene "intro", which loads the demo level.
require "settings"
require "levelcutscenes"

function initLevel(level)
    settings.level = "00intro"
    levelcutscenes.register(level, { "title", "intro" })
end

function postInitWorldModel(level)
    -- A cutscene that fails leaves the title level standing, without menu.
    local played, problem = pcall(function() level.scenario:playCutscene("title") end)
    if not played then
        print("The title cutscene failed: " .. tostring(problem))
    end
end
