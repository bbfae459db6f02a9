-- The hints the loading screen shows, as settings game.loadingscreen.hint1
-- and on; the loading screen shows game.loadingscreen.numhints of them.
local registry = quarn.pebblewick.kernel.Settings.registryMutable()
local hints = {
    "Draw a line across a crystal with the laser to cut it.",
    "Pieces off their cut box fall and slide.",
    "Save points keep your progress.",
}
for i, hint in ipairs(hints) do
    registry:setValue("game.loadingscreen.hint" .. i, hint)
end
