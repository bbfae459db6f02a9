#pragma once

namespace quarn::objects {
class Node;
}

namespace quarn::pebblewick {

// What the credits entries need of the credits stage, which sits above them:
// the node the entries hang under, the height of the screen they scroll
// up on and their speed. The credits stage implements it (header-only).
class CreditsStage
{
public:
    virtual ~CreditsStage() = default;

    virtual quarn::objects::Node* getCreditsRoot() = 0;
    // Pixels, taken when the credits were made: the credits are laid out
    // for that screen, and a later resize must not start entries inside it.
    virtual float getCreditsHeight() const = 0;
    // Pixels per second.
    virtual float getCreditsScrollSpeed() const = 0;
};

} // namespace quarn::pebblewick
