-- The retro levels: declared with addLevel (name, stage script). The demo
-- has one, its yard played as a retro level: the stage script names the
-- scene it loads. Unless the command line names another, it is the one the
-- collection starts.
function initLevel(collection)
    collection:addLevel("retro01", "demo01.lua")
    if collection.nextLevel == "" then
        collection.nextLevel = "retro01"
    end
end
