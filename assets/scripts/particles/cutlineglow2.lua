-- The cut line's middle glow.
function init(system, crowd, level)
    pebblewick.particles(system, 10, 0.4, 25, 0.3, 0.6)
end
