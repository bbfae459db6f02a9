-- Leaves for the credits unless another cutscene waits.
director:freeze()
director.time = 1
director:loadLevel("credits", "unused")
