-- The script of a cutscene trigger: plays the cutscene named by the
-- trigger's id the first time the player enters it.
require "triggers"

function onExecute(trigger)
    triggers.playCutsceneOnce(trigger)
end
