/*
 * Binds the feedback outlets to the game's sound and pop-up word helpers and keeps one shared set,
 * built on the first call, which callers may change through the reference.
 */
#include "apps/pebblewick/model/crystalfeedback.h"

#include "apps/pebblewick/audio/playsound.h"
#include "apps/pebblewick/fx/typo.h"

namespace quarn::pebblewick {

CrystalFeedback CrystalFeedback::game()
{
    CrystalFeedback feedback;
    // Qualified, because the bare name would find the member of the same name.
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
    // rumble is still empty here, and calling an empty std::function throws, so callers must test
    // it.
    return feedback;
}

CrystalFeedback& crystalFeedback()
{
    static CrystalFeedback feedback = CrystalFeedback::game();
    return feedback;
}

} // namespace quarn::pebblewick
