-- The cut line's outer glow.
function init(system, crowd, level)
    pebblewick.particles(system, 10, 0.5, 20, 0.4, 0.8)
end
