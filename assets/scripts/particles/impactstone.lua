-- Splinters of a stone's impact.
function init(system, crowd, level)
    pebblewick.particles(system, 16, 1.0, 0, 0.05, 0.2)
end
