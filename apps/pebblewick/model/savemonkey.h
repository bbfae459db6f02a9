#pragma once

#include "apps/pebblewick/model/statical.h"

namespace quarn::pebblewick {

class Actor;

// A statue that saves the game when the player arrives on the ground near
// it: a world backup, the player's reset position where the player stands,
// the pop-up word "saved" and a sound. It saves once per arrival: the
// player has to go out of reach before it saves again.
class SaveMonkey : public Statical
{
public:
    static constexpr quarn::core::Identifier IDENTIFIER{"savemonkey"};
    // How near the player has to stand.
    static constexpr float REACH = 6.0f;

    SaveMonkey();
    SaveMonkey(const SaveMonkey& other) = default;

    quarn::core::Identifier identifier() const override { return IDENTIFIER; }
    Entity* clone() const override { return new SaveMonkey(*this); }
    // The entity's entry, with no move under a parent node, and the
    // inactive look.
    void addToWorld(LevelServices* stage) override;
    // Replaces the entity's update: no controllers, no contacts.
    void update(double time, double step) override;

    // Whether the player's current stay near it has been saved already.
    bool hasSavedThisVisit() const { return m_savedThisVisit; }

private:
    void save(Actor& player);

    bool m_savedThisVisit = false;
};

using SaveMonkeyRefPtr = quarn::core::RefPtr<SaveMonkey>;

} // namespace quarn::pebblewick
