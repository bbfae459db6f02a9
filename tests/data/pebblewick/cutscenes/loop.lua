-- From one second on, the player waves and nods until the cutscene is
-- skipped.
director:freeze()
director.time = 1
director:beginLoop()
director:playAnimation("pellix", "wave", false)
director.time = 2
director:playAnimation("pellix", "nod", true)
director.time = 3
