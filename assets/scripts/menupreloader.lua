-- Loads what the scripted demo menu shows: its pictures (among the menus'
-- generated ones), its sounds and its three fonts.
require "utility.resources"
require "menutextures"

local provider = quarn.pebblewick.StageManager.instance():getStageByName("menu").resourceProvider
local textures = {}
for key, file in pairs(menutextures) do
    textures[key] = file
end
resources.preload({
    textures = textures,
    sounds = {
        ["sounds.introOutro"] = "introoutro.ogg",
        ["sounds.click3"] = "click3.ogg",
        ["sounds.click4"] = "click4.ogg",
        ["sounds.click5"] = "click5.ogg",
    },
    fonts = {
        ["fonts.property"] = "sans.ttf",
        ["fonts.menu"] = "pebblewick_officialfont.ttf",
        ["fonts.caption"] = "pebblewick_officialfont.ttf",
    },
}, provider)
