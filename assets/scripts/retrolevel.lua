-- The retro levels: declared with addLevel (name, stage script). The demo
-- has none; the collection then starts nothing.
function initLevel(collection)
end
