-- Sparks along the drawn cut line.
function init(system, crowd, level)
    pebblewick.particles(system, 30, 0.5, 60, 0.05, 0.15)
end
