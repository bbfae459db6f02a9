#pragma once

namespace quarn::core {

class WeakRefCounted;

// Told when a weakly referenceable object loses its last reference and when
// it is destroyed. Listeners are not owned by the objects they watch.
class DestructionListener
{
public:
    virtual ~DestructionListener() = default;

    virtual void objectDestroyed(WeakRefCounted* /*object*/) {}
    virtual void objectFinalized(WeakRefCounted* /*object*/) {}
};

} // namespace quarn::core
