-- Prepares a Lua state for the localization self tests: cutscene scripts
-- run on it talk to a recording director that queues nothing and hands
-- every text a bubble would show to the test helper.
local helper = quarn.pebblewick.LanguageTableTestHelper

local recorder = { time = 0 }
setmetatable(recorder, {
    -- Every other scripting method is accepted and does nothing.
    __index = function(_, name)
        return function() end
    end,
})

function recorder:communicate(actor, text, location, spacing, waitForKey, holdTime)
    helper.addText(text)
end

function director()
    return recorder
end

-- Scripts that reach the director as a global or through their level.
scenario = recorder
level = { scenario = recorder }

-- The cutscene module must not replace the recorder.
package.loaded["cutscene"] = true
