#pragma once

namespace quarn::objects {
class Node;
}

namespace quarn::pebblewick {

// What the credits entries need of the credits stage, which sits above them:
// the node the entries hang under and the speed they scroll up at. The
// credits stage implements it (header-only).
class CreditsStage
{
public:
    virtual ~CreditsStage() = default;

    virtual quarn::objects::Node* getCreditsRoot() = 0;
    // Pixels per second.
    virtual float getCreditsScrollSpeed() const = 0;
};

} // namespace quarn::pebblewick
