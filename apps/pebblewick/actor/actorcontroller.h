#pragma once

namespace quarn::pebblewick {

// Marks the controllers an actor owns (animation, character, effects), so
// that scripts and the reflection system can tell them apart from others.
class ActorController
{
public:
    virtual ~ActorController() = default;
};

} // namespace quarn::pebblewick
