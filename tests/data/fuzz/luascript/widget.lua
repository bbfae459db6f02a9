local W = quarn.luatest.Widget
local w = W('fuzz', 3)
w.count = w:add(2) + #w.numbers
w.numbers:add(7)
for i, v in pairs(w.numbers) do w.name = w.name .. tostring(v) end
local ok, message = pcall(function() return w.numbers[5] end)
w.partner = W()
w:fire(4)
local f = w.callback
print(tostring(w), w == W('fuzz', 5), -w, w + 1)
