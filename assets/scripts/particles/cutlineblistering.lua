-- Blisters on the cut line while it burns.
function init(system, crowd, level)
    pebblewick.particles(system, 20, 0.4, 40, 0.05, 0.2)
end
