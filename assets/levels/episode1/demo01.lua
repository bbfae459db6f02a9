-- The demo level: walk up to the crystal and cut it.
require "settings"

function initLevel(level)
    settings.level = "demo01"
end

-- The player starts with the radio, the goggles and the tool with its
-- battery and claw: the demo has no level where they are found.
function postInitWorldModel(level)
    local player = level.worldModel:getPellix()
    if player == nil then
        return
    end
    local items = quarn.pebblewick.pellix.Items
    for _, item in ipairs({ items.BATTERY, items.GOGGLES, items.HOOK, items.RUCKSACK, items.TOOL }) do
        player.playerProgress:unlockItem(item)
    end
end
