-- Motes floating in the air.
function init(system, crowd, level)
    pebblewick.particles(system, 30, 2.0, 10, 0.05, 0.1)
end
