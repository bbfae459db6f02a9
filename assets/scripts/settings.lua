-- The game's settings as a Lua table, and the defaults the game starts from.
--
-- Run by the game at start-up (no module name in ...), it writes the
-- defaults below into the "defaults" layer. Required as a module
-- (require 'settings'), it only offers the table `settings`: reading a
-- dotted path reads the registry key of that name ("true" and "false" read
-- as booleans, numbers as numbers), writing stores the value's text, and a
-- nested table is stored leaf by leaf under its dotted paths. A key that
-- no layer has reads as a table (the start of a longer path), which Lua
-- counts as true: test flags that may be missing with the registry.
local moduleName = ...

local registry = quarn.pebblewick.kernel.Settings.registryMutable()

local function convert(text)
    if text == "true" then
        return true
    elseif text == "false" then
        return false
    end
    local number = tonumber(text)
    if number ~= nil and string.find(text, "^%s*[-+]?[%d.]+[eE]?[-+]?%d*%s*$") then
        return number
    end
    return text
end

local function store(path, value)
    if type(value) == "table" then
        for key, leaf in pairs(value) do
            store(path .. "." .. tostring(key), leaf)
        end
    elseif type(value) == "boolean" then
        registry:setValue(path, value and "true" or "false")
    else
        registry:setValue(path, tostring(value))
    end
end

local function node(prefix)
    local proxy = {}
    setmetatable(proxy, {
        __index = function(_, key)
            local path = prefix == "" and tostring(key) or prefix .. "." .. tostring(key)
            if registry:hasValue(path) then
                return convert(registry:getValue(path))
            end
            return node(path)
        end,
        __newindex = function(_, key, value)
            store(prefix == "" and tostring(key) or prefix .. "." .. tostring(key), value)
        end,
    })
    return proxy
end

settings = node("")

if moduleName ~= nil then
    -- Required by another script: the defaults were written at start-up and
    -- may have been changed since; writing them again would undo that.
    return settings
end

settings.audio = {
    -- Each kind of sound is scaled by its factor and then by the player's
    -- volume (0 to 1).
    musicFactor = 0.8,
    soundFactor = 1.0,
    ambientFactor = 0.7,
    miscFactor = 1.0,
    volumeMusic = 0.7,
    volumeSound = 0.9,
}
settings.physics = {
    crystalDensity = 2.5,
    gravity = { y = -9.81 },
    stepInterval = 0.01,
    numThreads = 1,
}
settings.hatch = {
    scale = 1.0,
    -- The quality presets change it; 1 filters without anisotropy.
    anisotropy = 4,
    fadeNear = 30,
    fadeFar = 120,
}
settings.typo = { height = 0.12 }
settings.pixelSampler = { defaultColor = { r = 0.55, g = 0.5, b = 0.45 } }
-- Far away, a level's static pieces are drawn from baked meshes.
settings.renderer = { lod = { enabled = true } }
-- Nodes farther than this from the camera are not drawn.
settings.camera = { clip = 400 }
settings.fog = { near = 150, far = 400, sfumato = { r = 0.75, g = 0.8, b = 0.9 } }
settings.lighting = { sun = { x = 100, y = 1000, z = 100 } }
settings.gameplay = { cut = { minduration = 0.2, maxduration = 1.0, meterperseconds = 20 } }
settings.game = {
    globalTimeScale = 1.0,
    performator = {
        active = true,
        crushMassRatio = 4,
        crushVelocity = 6,
        framentationCount = 4,
        maxFramentationOperations = 8,
        maxIslandSize = 30,
        minFramentationMass = 20,
        -- Only slivers vanish under the laser: the demo crystal weighs ten,
        -- and the pieces of its pieces must stay for the player to cut again.
        minWeight = 0.5,
    },
    -- The hints that the loading screen and the hint key show, each with
    -- its line in the hints language table; the episode's own hint script
    -- writes the same.
    loadingscreen = {
        numhints = 3,
        pressakey = false,
        hint1 = "Draw a line across a crystal with the laser to cut it.",
        hint2 = "Pieces off their cut box fall and slide.",
        hint3 = "Save points keep your progress.",
    },
}
settings.pellix = {
    laser = { mindistance = 1.0 },
    maximumHangDuration = 5,
    rocket = { offset = 0.2, forcePerMass = 30, pitch = 2, angularFactor = 0.1, maxMass = 500 },
    rope = { offset = 0.2, forcePerMass = 10, pitch = 2, angularFactor = 0.1, maxMass = 500 },
}
settings.duzovevezu = { cameraDistance = 6, cameraHeight = 2 }
settings.dottie = { spawn = { maxalive = 3 } }
settings.sky = { rotationSpeed = { layer1 = 0.002, layer2 = 0.004, layer3 = 0.006 } }
return settings
