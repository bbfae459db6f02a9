/*
 * Fills a character description by value for tests that need a player model without real assets.
 * Slot animations are read from the controller's own table, so the list follows its slots, and ten
 * more action names are added by hand.
 */
#pragma once

#include "apps/pebblewick/pellix/controllers/animationcontroller.h"
#include "tests/apps/pebblewick/cal3dcharactergenerator.h"

namespace quarn::pebblewick::test {

// The player's generated model: the bones the animation controller reads,
// every equipment mesh and every animation it plays.
inline CharacterDescription pellixCharacter()
{
    using pellix::controllers::AnimationController;
    using quarn::math::Vector;
    CharacterDescription d;
    // The number is the parent's index in this list, -1 for the root, so order matters:
    // knarreJoint_kralle names 3, which is spine4. A bone inserted earlier shifts these indices.
    d.bones = {{"root", -1, Vector(0.0f, 0.0f, 0.0f)},
               {"Ref_pellix:pellix_joint_R_knee", 0, Vector(-0.1f, 0.4f, 0.0f)},
               {"Ref_pellix:pellix_joint_L_knee", 0, Vector(0.1f, 0.4f, 0.0f)},
               {"Ref_pellix:pellix_joint_spine4", 0, Vector(0.0f, 0.9f, 0.0f)},
               {"Ref_pellix:knarreJoint_kralle", 3, Vector(0.3f, 0.1f, 0.4f)}};
    d.meshes = {"mpellixbody",   "mpellixrucksack",       "mpellixcassette",   "mpellixradio", "mpellixclaw",
                "mpellixcoil",   "mpellixweaponrucksack", "mpellixweaponhand", "mpellixeyeL",  "mpellixeyeR",
                "mpellixglassL", "mpellixglassR",         "mpellixmouth"};
    for (int id = 0; id < AnimationController::SLOT_ID_COUNT; ++id)
        d.animations.push_back(AnimationController::slotName(AnimationController::SlotId(id)));
    // Names that the tests need beyond the slot loop; they are appended after it, so slot
    // animations keep the front positions.
    for (const char* action :
         {"pellixjumpstand", "pellixjumpright", "pellixjumpleft", "upellixlandstand", "upellixarm",
          "pellixunarm", "upellixhitfront", "upellixhitback", "upellixhitleft", "upellixhitright"})
        d.animations.push_back(action);
    return d;
}

} // namespace quarn::pebblewick::test
