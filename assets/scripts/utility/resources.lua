-- Registers groups of resources with a resource provider:
--
--   resources.preload({ textures = { key = "file.png", ... },
--                       sounds = {...}, music = {...}, scripts = {...},
--                       models = {...} }, provider)
--
-- Every group maps a resource key to the asset's file name; the provider
-- picks the resource's kind from the file's extension. The group `objects`
-- maps keys to ready objects (materials) instead.
resources = resources or {}

function resources.preload(groups, provider)
    for group, entries in pairs(groups) do
        if group == "objects" then
            for key, object in pairs(entries) do
                provider:registerObjectResource(key, object)
            end
        else
            for key, file in pairs(entries) do
                provider:registerFileResource(key, file)
            end
        end
    end
end

-- A table of keys under a common prefix whose files are the keys' last
-- parts with the extension: prefixed("sounds.pellix.", {"jump"}, "pellix_", ".ogg")
-- gives { ["sounds.pellix.jump"] = "pellix_jump.ogg" }.
function resources.prefixed(keyPrefix, names, filePrefix, extension)
    local entries = {}
    for _, name in ipairs(names) do
        entries[keyPrefix .. name] = filePrefix .. name .. extension
    end
    return entries
end

return resources
