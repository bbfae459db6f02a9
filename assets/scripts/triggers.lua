-- Shared code of the trigger scripts: a trigger's script is run with the
-- trigger and its parameters when the player enters (or leaves) its volume.
triggers = triggers or {}

-- The running level's cutscene director.
function triggers.director()
    return quarn.pebblewick.StageManager.instance():getActiveLevel().scenario
end

-- Plays the cutscene of the trigger's id once.
function triggers.playCutsceneOnce(trigger)
    if trigger.enabled then
        trigger.enabled = false
        triggers.director():playCutscene(trigger.idString)
    end
end

return triggers
