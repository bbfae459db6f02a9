-- Required by every cutscene script: `director()` is the cutscene director
-- of the running level. The localization self tests put a recording
-- director in its place before they run the scripts.
if director == nil then
    function director()
        return quarn.pebblewick.StageManager.instance():getActiveLevel().scenario
    end
end
