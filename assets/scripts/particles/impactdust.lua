-- Dust of a stone's impact.
function init(system, crowd, level)
    pebblewick.particles(system, 30, 1.0, 0, 0.3, 0.8)
end
