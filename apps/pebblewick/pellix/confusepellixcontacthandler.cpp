/*
 * Reacts to the contacts of a stone: it records when the stone first touched an entity and, if
 * that entity is the player, checks the stone's speed before dazing it. The state switch, camera
 * shake and sound follow only when all checks pass.
 */
#include "apps/pebblewick/pellix/confusepellixcontacthandler.h"

#include "apps/pebblewick/audio/playsound.h"
#include "apps/pebblewick/fx/camerashakecontroller.h"
#include "apps/pebblewick/model/entitytypes.h"
#include "apps/pebblewick/model/worldmodel.h"
#include "apps/pebblewick/pellix/controllers/animationcontroller.h"
#include "apps/pebblewick/pellix/pellix.h"
#include "quarn/physics/body.h"

namespace quarn::pebblewick {

void ConfusePellixContactHandler::handleContact(Entity* other, const Entity::ContactList& contacts)
{
    if (!other || !other->getWorldModel() || !other->getBody())
        return;
    // A negative time means no contact yet. It is taken before the player test, so touching
    // another entity with a world and a body counts as the first contact too.
    if (m_firstContactTime < 0.0)
        m_firstContactTime = other->getWorldModel()->getFrameTime();
    if (other->identifier() != entitytypes::PELLIX)
        return;
    quarn::physics::Body* stone = m_owner ? m_owner->getBody() : nullptr;
    if (!stone)
        return;
    const quarn::math::Vector v = stone->linearVelocity();
    auto* player = static_cast<pellix::Pellix*>(other);
    // Squares are compared, which saves the root: (1, 0, 1) gives 2 and passes, (0.5, 0, 0.5)
    // gives 0.5 and does not. The negated form also turns away a speed that is not a number. This
    // is the stone's own speed, not its speed relative to the player.
    if (!(v.x * v.x + v.y * v.y + v.z * v.z > MIN_SPEED * MIN_SPEED) || player->stateIs(pellix::Pellix::STATE_DEAD))
        return;
    if (pellix::controllers::AnimationController* animation = player->getPellixAnimationController())
        if (!contacts.empty()) {
            // The first contact point alone decides from which side the hit is shown.
            const auto& point = contacts.front().point;
            animation->playHitAnimation(quarn::math::Vector(point[0], point[1], point[2], 1.0f));
        }
    player->switchToState(pellix::Pellix::STATE_CONFUSED);
    if (CameraShakeController* shake = player->getCameraShakeController())
        shake->setAmplitude(10.0f);
    playSoundAt("sounds.dottie.stonehit", stone->position());
}

} // namespace quarn::pebblewick
