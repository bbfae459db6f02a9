-- The rocket's flame.
function init(system, crowd, level)
    pebblewick.particles(system, 30, 0.3, 80, 0.1, 0.3)
end
