-- Smoke trailing a flying rocket.
function init(system, crowd, level)
    pebblewick.particles(system, 40, 1.5, 30, 0.2, 0.6)
end
