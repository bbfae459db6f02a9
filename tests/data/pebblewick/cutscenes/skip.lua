-- What a skip must not lose, mixed with what it drops.
local Scenario = quarn.pebblewick.Scenario
director:freeze()
director.time = 5
director:activateStage("credits", true)
director:save()
director:enableTrigger("gate", false)
director:unlockAchievement(3)
director:fadeScreen(Scenario.FADE_OUT, 1)
director:showFullscreenImage("textures.cutscene.end")
