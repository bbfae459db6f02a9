-- Small stones falling from a cut.
function init(system, crowd, level)
    pebblewick.particles(system, 20, 1.2, 20, 0.05, 0.2)
end
