-- Stones flying off a crystal the performator deletes.
function init(system, crowd, level)
    pebblewick.particles(system, 24, 1.2, 0, 0.1, 0.3)
end
