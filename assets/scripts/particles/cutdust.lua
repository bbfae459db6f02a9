-- Dust from a cut's edge.
function init(system, crowd, level)
    pebblewick.particles(system, 40, 1.0, 40, 0.2, 0.6)
end
