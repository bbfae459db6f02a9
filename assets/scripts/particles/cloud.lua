-- A drifting cloud.
function init(system, crowd, level)
    pebblewick.particles(system, 60, 6.0, 10, 1.0, 3.0)
end
