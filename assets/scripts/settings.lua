-- The game's settings as a Lua table: settings.game.level reads the key
-- "game.level" of the settings registry, and writing stores text under the
-- dotted path of the keys. "true" and "false" read as booleans and numbers
-- as numbers; a path that is no key but starts keys reads as a table of them.
-- Scripts load it with require 'settings'; the game also runs it at start.

local function registry()
  return quarn.pebblewick.kernel.Settings.registryMutable()
end

local section

local function read(key)
  local store = registry()
  if store:hasValue(key) then
    local text = store:getValue(key)
    if text == 'true' then return true end
    if text == 'false' then return false end
    return tonumber(text) or text
  end
  if store:hasSection(key) then
    return section(key)
  end
  return nil
end

local function write(key, value)
  if type(value) == 'table' then
    for name, leaf in pairs(value) do
      write(key .. '.' .. tostring(name), leaf)
    end
  elseif value ~= nil then
    registry():setValue(key, tostring(value))
  end
end

local function path(prefix, name)
  if prefix == '' then return tostring(name) end
  return prefix .. '.' .. tostring(name)
end

section = function(prefix)
  return setmetatable({}, {
    __index = function(_, name) return read(path(prefix, name)) end,
    __newindex = function(_, name, value) write(path(prefix, name), value) end,
  })
end

settings = section('')
return settings
