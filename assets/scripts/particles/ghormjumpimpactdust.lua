-- Dust where the antagonist lands.
function init(system, crowd, level)
    pebblewick.particles(system, 40, 1.5, 0, 0.5, 1.5)
end
