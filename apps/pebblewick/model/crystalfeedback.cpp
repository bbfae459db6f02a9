#include "apps/pebblewick/model/crystalfeedback.h"

#include "apps/pebblewick/audio/playsound.h"
#include "apps/pebblewick/fx/typo.h"
#include "apps/pebblewick/pellix/controllers/inputcontroller.h"
#include "apps/pebblewick/pellix/pellix.h"

namespace quarn::pebblewick {

CrystalFeedback CrystalFeedback::game()
{
    CrystalFeedback feedback;
    feedback.playSoundAt = [](const std::string& key, const quarn::math::Vector& at) {
        return pebblewick::playSoundAt(key, at);
    };
    feedback.playSoundOnNode = [](quarn::objects::Node* node, const std::string& key) {
        return pebblewick::playSoundOnNode(node, key);
    };
    feedback.showTypo = [](const std::string& word, const std::string& material, const quarn::math::Vector& eye,
                           const quarn::math::Vector& position, quarn::objects::Camera& camera) {
        pebblewick::showTypo(word, material, eye, position, camera);
    };
    feedback.rumble = [](Entity& player, float strength) {
        auto* pellix = dynamic_cast<pellix::Pellix*>(&player);
        if (pellix::controllers::InputController* input = pellix ? pellix->getInputController() : nullptr)
            input->rumble(strength);
    };
    return feedback;
}

CrystalFeedback& crystalFeedback()
{
    static CrystalFeedback feedback = CrystalFeedback::game();
    return feedback;
}

} // namespace quarn::pebblewick
