makeNamespaceGlobal('quarn::luatest')
local log = {}
registerMessageHandler('/fuzz/topic', 'FuzzPing', function(a, m) log[#log + 1] = a end, Widget('x', 1))
local other = createSharedLuaScript()
quarn.luaMessaging:update(0, 0)
local t = setmetatable({}, {__pairs = function(t) return next, {1, 2}, nil end})
for k, v in pairs(t) do log[#log + 1] = v end
while true do end
