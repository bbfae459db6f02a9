-- Stones where the antagonist lands.
function init(system, crowd, level)
    pebblewick.particles(system, 20, 1.2, 0, 0.1, 0.3)
end
