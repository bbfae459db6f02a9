-- Registers the resources every stage needs with the game's resource
-- provider before the first stage starts.
function preload(provider)
end
