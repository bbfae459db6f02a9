-- Dust rising where the performator deletes a crystal.
function init(system, crowd, level)
    pebblewick.particles(system, 32, 1.5, 0, 0.4, 1.0)
end
