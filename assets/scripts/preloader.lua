-- Registers the resources the game looks up by key with the game's global
-- resource provider before the first stage starts. The files come from the
-- asset folders (textures, sounds, music, character, typo, models, scripts);
-- pictures, sounds and characters are made by the build's content generator.
require "utility.resources"

local function textureEntries()
    local entries = {
        ["textures.levelloadingscreen"] = "levelloadingscreen.png",
        -- The logo screen shows logo0, logo1 and on while they exist.
        ["textures.logos.logo0"] = "logos_logo0.png",
        ["textures.logos.logo1"] = "logos_logo1.png",
        ["textures.laseremission"] = "laseremission.png",
        ["textures.laserdonut"] = "laserdonut.png",
        ["textures.ghormlanding"] = "ghormlanding.png",
        ["textures.ghormcorona"] = "ghormcorona.png",
        ["textures.dizzyswoosh"] = "dizzyswoosh.png",
        ["textures.cuttingVolume"] = "cuttingvolume.png",
        ["textures.cuttexture"] = "cuttexture.png",
        ["textures.bubblecurses"] = "bubblecurses.png",
        ["textures.skybox"] = "skybox.png",
        ["textures.menu.cursor"] = "menu_cursor.png",
        ["textures.menu.transparent"] = "menu_transparent.png",
        ["textures.menu.achievements.locked"] = "achievement_locked.png",
        -- The coronas: sheets the billboards play, of four frames (eight for
        -- the buoy's).
        ["materials.item.corona"] = "item_corona.png",
        ["materials.item.boringstonecorona"] = "item_boringstonecorona.png",
        ["materials.stone.corona"] = "stone_corona.png",
        ["materials.buoy.corona"] = "buoy_corona.png",
    }
    local groups = {
        { "textures.levelend.", { "background", "card", "cardbest", "thescore" }, "levelend_" },
        { "textures.credits.", { "black", "underline" }, "credits_" },
        { "textures.skylayers.", { "layer0", "layer1", "layer2", "layer3" }, "skylayers_" },
        { "textures.particles.", { "smallstone", "impactdust", "rocketparticle", "walkdust", "splinterdust",
            "rocketblast", "punkt", "nahtklein", "nahtgross", "item", "ghormstone", "cutline", "cloud1",
            "blister" }, "particles_" },
    }
    for _, group in ipairs(groups) do
        for key, file in pairs(resources.prefixed(group[1], group[2], group[3], ".png")) do
            entries[key] = file
        end
    end
    -- The icons of the thirty built-in achievements, under their icon names.
    local icons = { "iconachieve_tut02", "iconachieve_tutinvinc", "iconachieve_cliffinvinc",
        "iconachieve_bridgeinvinc", "iconachieve_pyramidinvinc", "iconachieve_insideinvinc", "iconachieve_endinvinc" }
    for i = 1, 23 do
        table.insert(icons, string.format("iconachieve%02d", i))
    end
    for _, icon in ipairs(icons) do
        entries["textures.menu.achievements." .. icon] = "achievements_" .. icon .. ".png"
    end
    -- The menus' and the speech bubbles' pictures, listed by the generator
    -- that draws them.
    require "menutextures"
    for key, file in pairs(menutextures) do
        entries[key] = file
    end
    -- Where the game reads its language tables, the pictures speak the
    -- chosen language too; one without pictures of its own keeps English.
    local registry = quarn.pebblewick.kernel.Settings.registryMutable()
    if registry:getValue("game.name") == "episode1" then
        for key, file in pairs(menulanguages[string.lower(registry:getValue("game.language"))] or {}) do
            entries[key] = file
        end
    end
    return entries
end

local function soundEntries()
    local entries = {}
    local groups = {
        { "sounds.pellix.", { "pickitem", "thatdoesntwork", "rebirth", "unarm", "slide", "savepoint",
            "rockethappy1", "rockethappy2", "rocketblast1", "rocketblast2", "pickboringstone", "pellixdie",
            "laser", "kick", "jump", "glassesup", "glassesdown", "firerope", "firerocket", "arm", "land",
            "walking", "running" },
            "pellix_" },
        { "sounds.ghorm.", { "throw", "magik", "jumpstart", "jumpend" }, "ghorm_" },
        { "sounds.dottie.", { "warning", "throw", "stonehit", "jumpinhole", "die" }, "dottie_" },
        { "sounds.ambient.", { "movingstone01", "impactstone", "atmogroll" }, "ambient_" },
        { "sounds.radio.", { "noise1", "noise2", "noise3", "noise4" }, "radio_" },
        { "sounds.stones.", { "delete" }, "stones_" },
        { "sounds.menu.", { "achievementover", "selectlevelover", "stickerbuttonover" }, "menu_" },
        { "sounds.", { "click3", "click4", "click5" }, "" },
    }
    for _, group in ipairs(groups) do
        for key, file in pairs(resources.prefixed(group[1], group[2], group[3], ".ogg")) do
            entries[key] = file
        end
    end
    for _, phase in ipairs({ "start", "stop", "ambient" }) do
        entries["sounds.pellix.duzovevezu." .. phase] = "pellix_duzovevezu_" .. phase .. ".ogg"
    end
    entries["sounds.introOutro"] = "introoutro.ogg"
    -- The stone impacts 01 to 29 without 10 and 20.
    for number = 1, 29 do
        if number % 10 ~= 0 then
            local name = string.format("impactstone%02d", number)
            entries["sounds.ambient." .. name] = "ambient_" .. name .. ".ogg"
        end
    end
    return entries
end

local function musicEntries()
    local entries = { ["music.retrobluesintroloop"] = "retrobluesintroloop.ogg" }
    for tape = 1, 17 do
        local name = string.format("tape_%02d", tape)
        entries["music." .. name] = name .. ".ogg"
    end
    return entries
end

local function modelEntries()
    local entries = {
        pellix = "pellix.cfg",
        ghorm = "ghorm.cfg",
        dottie = "dottie.cfg",
        ["models.dizzystones"] = "dizzystones.obj",
        ["models.dizzyswoosh"] = "dizzyswoosh.obj",
        -- The player's claw and rocket.
        claw = "claw.obj",
        rocketopen = "rocketopen.obj",
        rocketclosed = "rocketclosed.obj",
        -- The pick-ups' models.
        tape = "tape.obj",
        boringstone = "boringstone.obj",
    }
    for _, word in ipairs({ "bam", "dottieattention", "dottieskull", "fizzle", "gameover", "genash", "gnirsh",
        "gunno", "kicko", "pok", "pound", "pseeow", "saved", "smash", "smurtle", "smush", "souse", "spak",
        "zot" }) do
        entries["typo." .. word] = word .. ".obj"
    end
    return entries
end

local function objectEntries()
    local materials = quarn.pebblewick.materials
    local entries = {
        ["materials.hatch"] = materials.HatchMaterial(),
        ["materials.pellix"] = materials.PellixMaterial(),
        ["materials.rope"] = materials.ScriptMaterial("rope.lua"),
    }
    -- Plain materials: the effects colour them through their textures.
    for _, name in ipairs({ "plain", "plainshadow", "typo.black", "typo.skull", "item.default",
        "savemonkey.inactive", "ropehud", "rockethud", "laser", "ghormtail", "dizzystones", "cutline",
        "cutedge", "cutHudArrowEnd", "cutHUDArrow", "cutHUD", "aimhudopen", "aimhudclosed" }) do
        entries["materials." .. name] = materials.DefaultMaterial()
    end
    local pebblewick = quarn.pebblewick
    for _, name in ipairs({ "deletecrystalstone", "deletecrystaldust", "cloud", "cutdust", "cutline",
        "cutlineblistering", "cutlineglow1", "cutlineglow2", "cutlineglow3", "cutstones", "flurparticles",
        "ghormjumpimpactdust", "ghormjumpimpactstone", "impactdust", "impactstone", "rocketengine",
        "rocketflyingsmoke", "rocketsmoke", "walkparticles" }) do
        entries["scripts.particles." .. name] = pebblewick.LuaFunctionResource(name .. ".lua")
    end
    return entries
end

function preload(provider)
    resources.preload({
        textures = textureEntries(),
        sounds = soundEntries(),
        music = musicEntries(),
        models = modelEntries(),
        objects = objectEntries(),
    }, provider)
end
