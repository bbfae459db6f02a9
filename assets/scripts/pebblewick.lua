-- Loaded once into the Lua state that the game's script resources share
-- (entity, trigger and particle scripts): helpers they have in common.
pebblewick = pebblewick or {}

-- Sets up a particle system: at most `count` particles living `lifetime`
-- seconds, emitted at `output` per second, sized between the two scales.
function pebblewick.particles(system, count, lifetime, output, smallest, largest)
    system.maxParticleCount = count
    system.lifetime = lifetime
    system.output = output
    system:setScale(smallest, largest)
    system:setRotation(0.0, 6.2831853)
end

return pebblewick
