-- The demo level: walk up to the crystal and cut it.
require "settings"

function initLevel(level)
    settings.level = "demo01"
end
