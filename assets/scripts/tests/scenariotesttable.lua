-- Prepares a script state so that running a cutscene script on it records
-- every text the cutscene would show, through the language table test
-- helper, instead of playing anything. Cutscene scripts reach the director
-- as the global "scenario" or as "level.scenario"; every director method is
-- accepted and does nothing, and the one that shows texts records them.

local helper = quarn.pebblewick.LanguageTableTestHelper

-- Methods whose argument at this position (after the director) is a text
-- key shown to the player.
local textArguments = {
  communicate = 2,
}

local director = setmetatable({ time = 0 }, {
  __index = function(_, name)
    local position = textArguments[name]
    return function(_, ...)
      if position then
        local text = select(position, ...)
        if text ~= nil then helper.addText(tostring(text)) end
      end
    end
  end,
})

scenario = director
level = { scenario = director }
