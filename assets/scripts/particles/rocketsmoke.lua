-- Smoke where a rocket starts.
function init(system, crowd, level)
    pebblewick.particles(system, 40, 2.0, 20, 0.3, 0.9)
end
