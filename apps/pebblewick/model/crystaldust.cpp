// The crystal's dust handler and its impact particles: what a knock or a
// slide against rock looks, sounds and feels like.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "apps/pebblewick/fx/camerashakecontroller.h"
#include "apps/pebblewick/fx/particlesystemnode.h"
#include "apps/pebblewick/fx/pixelsampler.h"
#include "apps/pebblewick/model/crystal.h"
#include "apps/pebblewick/model/crystalfeedback.h"
#include "apps/pebblewick/model/gamerandom.h"
#include "apps/pebblewick/model/worldmodel.h"
#include "apps/pebblewick/stage/levelservices.h"
#include "quarn/ai/random.h"
#include "quarn/assets/resourcemanager.h"
#include "quarn/audio/outputchannel.h"
#include "quarn/audio/sound.h"
#include "quarn/graphics/texture.h"
#include "quarn/objects/camera.h"
#include "quarn/objects/visual.h"
#include "quarn/reflect/property.h"
#include "quarn/reflect/type.h"
#include "quarn/reflect/value.h"

namespace quarn::pebblewick {

using quarn::math::Vector;
using quarn::physics::particlesystem::CompositeEmitter;
using quarn::physics::particlesystem::ParticleSystem;
using quarn::physics::particlesystem::PointEmitter;

namespace {

constexpr float RIGHT_ANGLE = 1.5707964f;
constexpr float ONE_THIRD = 0.33333334f;
// Must match the keys that impactSoundKey can form: the last index, 26, gives 29.
constexpr int IMPACT_SOUND_COUNT = 27;
// hitHard draws its index from 0 to 3, so a change in the number of words needs a change there
// too.
constexpr const char* TYPO_WORDS[] = {"typo.smash", "typo.pound", "typo.genash", "typo.gnirsh"};
constexpr const char* TYPO_MATERIAL = "materials.typo.black";
constexpr const char* SLIDE_SOUND = "sounds.ambient.movingstone01";

// One value for all crystals, so that many stones falling at once share one waiting time between
// words.
double g_lastTypoTime = 0.0;

// The keys 01 to 29 without 10 and 20.
std::string impactSoundKey(int index)
{
    // index / 9 adds one for each skipped ten: 8 gives 09, 9 gives 11, 17 gives 19 and 18 gives
    // 21.
    const int number = index + 1 + index / 9;
    const char digits[] = {char('0' + number / 10), char('0' + number % 10), '\0'};
    return std::string("sounds.ambient.impactstone") + digits;
}

// An integer of the handlers' generator in [min, max]; min > max gives the
// raw draw.
int randomInteger(int min, int max)
{
    quarn::math::Random& generator = contactHandlerRandom();
    // The draw works on a copy of the state, which has to be written back; otherwise the next call
    // would start from the same state and repeat the number.
    std::uint64_t state = generator.getState();
    const int value = quarn::ai::random(state, min, max);
    generator.setState(state);
    return value;
}

// In C++ the remainder takes the sign of the dividend: -7 % 3 is -1, which becomes 2 here. Raw
// draws can be negative.
int nonNegativeRemainder(int value, int divisor) { return ((value % divisor) + divisor) % divisor; }

Vector pointVelocity(const kernel::BodyState& state, const Vector& offset)
{
    const Vector& w = state.angularVelocity;
    return state.linearVelocity + Vector(w.x, w.y, w.z).cross(offset);
}

// A property of the player that scripts see, as a pointer of the type.
template <class T>
T* playerProperty(Entity& player, const char* name)
{
    // Gives null when the player has no property of that name; the callers check for it.
    const quarn::reflect::Value value(&player);
    quarn::reflect::Property* property = value.dynamicType()->getProperty(value, name);
    return property ? property->getValue(value).getPointer<T>() : nullptr;
}

} // namespace

double Crystal::CrystalDustContactHandler::getLastTypoTime() { return g_lastTypoTime; }
void Crystal::CrystalDustContactHandler::setLastTypoTime(double time) { g_lastTypoTime = time; }

void Crystal::CrystalDustContactHandler::handleContact(Entity* other, const ContactList& contacts)
{
    // Compares exact identifiers, so entities of other classes raise no feedback, even those
    // derived from Statical.
    if (!other || (other->identifier() != Crystal::IDENTIFIER && other->identifier() != Statical::IDENTIFIER))
        return;
    WorldModel* world = m_crystal->getWorldModel();
    // Without a time step there is no new motion to judge.
    if (!world || world->getDeltaTime() < 1e-5)
        return;
    quarn::physics::Body* body = m_crystal->getBody();
    Entity* player = world->getPellix();
    if (!body || !player || !player->getWorldModel() || !player->getBody())
        return;
    const double time = world->getFrameTime();
    const kernel::BodyState& current = m_crystal->getCurrentBodyState();
    const kernel::BodyState previous = m_crystal->getPreviousBodyState();
    const float mass = body->getMass();

    for (const auto& contact : contacts) {
        const Vector point(contact.point[0], contact.point[1], contact.point[2]);
        const Vector normal(contact.normal[0], contact.normal[1], contact.normal[2]);
        // The offset is worked out once, from the current pose, and used for both states. The
        // change in speed is then that of one and the same point of the stone.
        const Vector r = current.inverseOrientation.rotate(point - current.position);
        const Vector offset(r.x, r.y, r.z);
        const Vector now = pointVelocity(current, offset);
        const Vector before = pointVelocity(previous, offset);
        const float speed = now.length();
        const float change = (now - before).length();
        // Either value is enough to go on: a stone that stops dead has the speed 0 but may have a
        // change of 6.
        if (speed <= 0.5f && change <= 0.5f)
            continue;
        // Grows with the cube root of the mass: mass 1000 gives 10 at rest, 20 at speed 1 and 30
        // at speed 16. It serves as the reference distance of the sounds.
        const float loudness = std::pow(mass, ONE_THIRD) * (std::pow(speed, 0.25f) + 1.0f);
        if (speed > 1.5f)
            m_crystal->spawnImpactDust(point, other);
        // The direction of a zero vector has no angle, so a point that was at rest makes neither
        // an impact nor a sliding sound.
        if (before.length() > 1e-5f) {
            // Tells a knock from a slide by the earlier motion. On a floor with the normal (0, 1,
            // 0), a fall of (0, -5, 0) has the angle 0 and is a knock, while (2, 0, 0) is at a
            // right angle and counts as a slide.
            if (before.angle(-normal) < RIGHT_ANGLE) {
                // The contacts of one call share the same time, so after the first sound the
                // others stay silent.
                if (change > 3.0f && time > m_lastImpactSoundTime + 0.05)
                    playImpactSound(point, loudness, time);
            } else if (speed > 0.5f && current.angularVelocity.length() < 1.0f) {
                // Reached only when the stone turns slowly; a rolling one makes no sliding sound.
                slide(speed, loudness, time);
            }
        }
        if (change > 5.0f && mass > 500.0f)
            hitHard(*player, point, change, mass, time);
        // A hit may have taken the crystal out of its world.
        if (!m_crystal->getWorldModel())
            return;
    }
    // Runs after the contacts, so a slide found in this call already counts as the latest one.
    fadeSlideSound(time);
}

void Crystal::CrystalDustContactHandler::playImpactSound(const Vector& point, float loudness, double time)
{
    // Drawn before the check for a player of sounds, so the generator moves on by the same amount
    // with or without one.
    const int start = randomInteger(0, IMPACT_SOUND_COUNT - 1);
    CrystalFeedback& feedback = crystalFeedback();
    if (!feedback.playSoundAt)
        return;
    // Goes once round all keys from the random start, such as 25, 26, 0, 1, and stops at the first
    // that gives a sound.
    for (int i = 0; i < IMPACT_SOUND_COUNT; ++i) {
        soundsystem::SoundController* sound =
            feedback.playSoundAt(impactSoundKey((start + i) % IMPACT_SOUND_COUNT), point);
        if (sound) {
            // Noted only when a sound really started, so a failed attempt does not hold back the
            // next knock.
            m_lastImpactSoundTime = time;
            sound->setReferenceDistance(loudness);
            sound->setVolume(1.0f);
            return;
        }
    }
}

void Crystal::CrystalDustContactHandler::slide(float speed, float loudness, double time)
{
    // Noted even if no sound can be started, as fadeSlideSound measures from the last slide
    // itself.
    m_lastSlideTime = time;
    if (!m_crystal->getSlideSound()) {
        CrystalFeedback& feedback = crystalFeedback();
        soundsystem::SoundController* sound =
            feedback.playSoundOnNode ? feedback.playSoundOnNode(m_crystal->getNode(), SLIDE_SOUND) : nullptr;
        m_crystal->setSlideSound(sound);
        if (sound) {
            sound->setReferenceDistance(loudness);
            sound->setVolume(1.0f);
            sound->setLoop(-1);
        }
    }
    // The small exponent keeps the pitch near 1: speed 5 gives exactly 1, speed 0.5 about 0.87 and
    // speed 10 about 1.04.
    if (soundsystem::SoundController* sound = m_crystal->getSlideSound())
        if (quarn::audio::Sound* played = sound->getSound())
            if (quarn::audio::OutputChannel* channel = played->getChannel())
                channel->setPitch(std::pow(speed * 0.2f, 0.0625f));
}

void Crystal::CrystalDustContactHandler::hitHard(Entity& player, const Vector& point, float change, float mass,
                                                 double time)
{
    CrystalFeedback& feedback = crystalFeedback();
    // The last word's time is one of the level clock, which starts again
    // at 0 with every level: a clock behind it is a new one and is not held
    // back by the words of the level before.
    if (time - g_lastTypoTime > 2.0 || time < g_lastTypoTime) {
        const int word = randomInteger(0, 3);
        auto* camera = playerProperty<quarn::objects::Node>(player, "camera");
        auto* lens = dynamic_cast<quarn::objects::Camera*>(camera);
        if (lens && feedback.showTypo) {
            const Vector eye = lens->translationAbsolute();
            // Moves the word two units from the contact point against the lens's direction.
            const Vector at = point - lens->direction() * 2.0f;
            feedback.showTypo(TYPO_WORDS[word], TYPO_MATERIAL, eye, Vector(at.x, at.y, at.z), *lens);
        }
        // Set even when there was no camera or no way to show the word, so the wait of two seconds
        // starts anyway.
        g_lastTypoTime = time;
    }
    const float distanceSquared = (point - player.getBody()->position()).lengthsq();
    // Falls with the square of the distance: a change of 9 at mass 1000 gives 20 / 16 = 1.25 from
    // 4 units away, but only 20 / 64 = 0.31 from 8, which is not felt. At distance 0 the result is
    // infinite and the caps below limit it.
    const float strength = (change - 5.0f) * mass * 0.005f / distanceSquared;
    if (!(strength > 1.0f))
        return;
    if (auto* shake = playerProperty<CameraShakeController>(player, "cameraShakeController"))
        shake->setAmplitude(std::min(strength, 10.0f));
    if (feedback.rumble)
        feedback.rumble(player, std::min(strength, 5.0f));
}

void Crystal::CrystalDustContactHandler::fadeSlideSound(double time)
{
    if (time > m_lastSlideTime + 0.5) {
        m_crystal->stopSlideSound();
        return;
    }
    soundsystem::SoundController* sound = m_crystal->getSlideSound();
    if (!sound)
        return;
    // Falls from 1 to 0 within half a second: 0.25 seconds after the last slide it is 0.5. The
    // stop above therefore comes when the sound is already silent.
    const float fade = float(1.0 - 2.0 * (time - m_lastSlideTime));
    const float speed = m_crystal->getCurrentBodyState().linearVelocity.length();
    // Replaces the full volume that slide sets on a new sound. Speed 2 gives 0.4, halved to 0.2 at
    // a fade of 0.5; from speed 5 on only the fade counts.
    sound->setVolume(std::clamp(0.2f * speed, 0.0f, 1.0f) * fade);
}

// ---- impact particles ----

void Crystal::createImpactParticleSystems()
{
    quarn::objects::Node* node = getNode();
    Vector center;
    // The cap keeps the dust of huge rocks from growing without limit; radius 4 gives dust scales
    // of 2 and 4.
    const float radius = std::min(node ? node->getBoundingSphere(center) : 0.0f, 5.0f);
    auto& resources = quarn::assets::ResourceManager::instance();

    m_dustParticles = new ParticleSystem;
    m_dustParticleNode =
        createParticleSystemNode(m_dustParticles.get(), "scripts.particles.impactdust",
                                 resources.getResourceAs<quarn::graphics::Texture>("textures.particles.impactdust"));
    // Shared by both systems, so one point emitter added to it places dust and chips alike.
    m_impactEmitter = new CompositeEmitter;
    m_dustParticles->setEmitter(m_impactEmitter.get());
    // With no output of their own, the systems get particles only from the calls to
    // spawnParticles.
    m_dustParticles->setOutput(0.0f);
    m_dustParticles->setScale(0.5f * radius, radius);

    m_stoneParticles = new ParticleSystem;
    m_stoneParticleNode =
        createParticleSystemNode(m_stoneParticles.get(), "scripts.particles.impactstone",
                                 resources.getResourceAs<quarn::graphics::Texture>("textures.particles.smallstone"));
    m_stoneParticles->setEmitter(m_impactEmitter.get());
    m_stoneParticles->setOutput(0.0f);
    m_stoneParticles->setScale(0.05f * radius, 0.1f * radius);
    // The update hangs them in while they have particles.
    detachParticleNodes();
}

void Crystal::spawnImpactDust(const Vector& point, Entity* other)
{
    // About one hit in 11 raises dust and one in 3 chips. Both draws are made before the test, so
    // each hit uses up the same two numbers here.
    const bool dust = nonNegativeRemainder(randomInteger(1, 0), 11) == 0;
    const bool chips = nonNegativeRemainder(randomInteger(1, 0), 3) == 0;
    if (!dust && !chips)
        return;
    // One check is enough for both systems, the emitter and the nodes, because they are created
    // together and released together.
    if (!m_dustParticles)
        createImpactParticleSystems();
    quarn::objects::Node* node = getNode();
    Vector center;
    const float radius = node ? node->getBoundingSphere(center) : 0.0f;

    quarn::core::RefPtr<PointEmitter> emitter = new PointEmitter;
    emitter->setRadius(0.25f * radius);
    quarn::math::Random& random = contactHandlerRandom();
    // Drawn in separate declarators, whose order is fixed; as arguments of one constructor call
    // the order would be left to the compiler.
    const float jx = randomSigned(random), jy = randomSigned(random), jz = randomSigned(random);
    emitter->setPosition(point + Vector(jx, jy, jz) * (0.1f * radius));
    m_impactEmitter->addEmitter(emitter.get());

    quarn::graphics::Color color = m_dustParticles->getColor();
    quarn::objects::Node* otherNode = other ? other->getNode() : nullptr;
    LevelServices* level = LevelServices::current();
    PixelSampler* sampler = level ? level->getPixelSampler() : nullptr;
    if (sampler && otherNode && otherNode->getVisual() &&
        PixelSampler::textureOf(otherNode->getVisual()->getMaterial())) {
        sampler->sampleNode(otherNode, 0.5f, 0.5f, color);
        color.a = 1.0f;
    }
    const float sum = color.r + color.g + color.b;
    if (sum < 0.75f) {
        // Nearly black samples become a middle grey, which also keeps a sum of 0 out of the
        // division below.
        if (sum < 0.15f) {
            color = quarn::graphics::Color(0.5f, 0.5f, 0.5f, 1.0f);
        } else {
            const float scale = 1.5f / sum * ONE_THIRD;
            color.r *= scale;
            color.g *= scale;
            color.b *= scale;
        }
    }
    if (dust) {
        m_dustParticles->setColor(quarn::graphics::Color(1.1f * color.r, 1.1f * color.g, 1.1f * color.b, 1.0f));
        m_dustParticles->spawnParticles(1, 0.0f);
    }
    // Chips fly only between two crystals; a hit against a plain Statical can raise dust alone.
    if (chips && other && other->identifier() == Crystal::IDENTIFIER) {
        // The lower bound gives chips a size even when the crystal has no node and the radius is
        // 0.
        const float size = std::clamp(radius, 1.0f, 5.0f);
        const float k = float(random.next()) * 0.4f + 0.1f;
        m_stoneParticles->setColor(color);
        m_stoneParticles->spawnParticles(std::uint32_t(randomInteger(2, 10)), 0.0f);
        m_stoneParticles->setScale(0.05f * k * size, 0.1f * k * size);
    }
    // The emitter serves this one hit; left in place, it would make later hits spawn particles at
    // this point too.
    m_impactEmitter->removeEmitter(emitter.get());
}

} // namespace quarn::pebblewick
