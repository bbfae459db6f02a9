-- Dust kicked up by the player's feet.
function init(system, crowd, level)
    pebblewick.particles(system, 20, 0.6, 10, 0.1, 0.3)
end
