#pragma once

#include "apps/pebblewick/ghorm/state.h"
#include "quarn/objects/node.h"

namespace quarn::pebblewick::soundsystem {
class SoundController;
}

namespace quarn::pebblewick::ghorm {

// Casts: a glowing corona follows the antagonist and a magic sound loops
// while the state is current. Never finished.
class AttackState : public State
{
public:
    static constexpr const char* CORONA_TEXTURE = "textures.ghormcorona";
    static constexpr const char* MAGIC_SOUND = "sounds.ghorm.magik";
    static constexpr float CORONA_SIZE = 5.0f;
    static constexpr float CORONA_FRAMES_PER_SECOND = 12.0f;

    explicit AttackState(Ghorm* ghorm);
    // No corona and no sound: they are made when the copy is entered.
    AttackState(const AttackState& other);
    ~AttackState() override;

    void enter() override;
    void update(double time, double dt) override;
    void leave() override;
    State* clone() const override { return new AttackState(*this); }

    quarn::objects::Node* getCorona() const { return m_corona.get(); }
    soundsystem::SoundController* getMagicSound() const { return m_magicSound.get(); }

private:
    quarn::objects::NodeRefPtr m_corona;
    quarn::core::RefPtr<soundsystem::SoundController> m_magicSound;
};

} // namespace quarn::pebblewick::ghorm
