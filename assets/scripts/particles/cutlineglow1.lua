-- The cut line's inner glow.
function init(system, crowd, level)
    pebblewick.particles(system, 10, 0.3, 30, 0.2, 0.4)
end
