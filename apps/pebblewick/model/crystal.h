#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "apps/pebblewick/audio/soundcontroller.h"
#include "apps/pebblewick/model/entitytypes.h"
#include "apps/pebblewick/model/statical.h"
#include "quarn/graphics/material.h"
#include "quarn/math/quaternion.h"
#include "quarn/physics/particlesystem/emitter.h"
#include "quarn/physics/particlesystem/particlesystem.h"

namespace quarn::pebblewick {

class CutBox;

// The cuttable stone: every rock the player can cut, every piece a cut
// makes and every thrown stone. It carries the ids that link it to its
// level data, the texture of its cut faces, the hold it is kept in while
// the player aims, and its two contact handlers: dust and sound on every
// knock, and the crush by a much heavier crystal.
class Crystal : public Statical
{
public:
    static constexpr quarn::core::Identifier IDENTIFIER = entitytypes::CRYSTAL;
    static constexpr const char* DEFAULT_CUT_TEXTURE = "textures.cuttexture";

    // Turns knocks and slides against rock into feedback: dust and chips,
    // impact and sliding sounds, and for heavy hits a pop-up word, camera
    // shake and pad rumble near the player.
    class CrystalDustContactHandler : public Entity::ContactHandler
    {
    public:
        explicit CrystalDustContactHandler(Crystal* crystal) : m_crystal(crystal) {}
        void handleContact(Entity* other, const ContactList& contacts) override;

        double getLastImpactSoundTime() const { return m_lastImpactSoundTime; }
        double getLastSlideTime() const { return m_lastSlideTime; }
        // The level time of the last pop-up word of any crystal.
        static double getLastTypoTime();
        static void setLastTypoTime(double time);

    private:
        void playImpactSound(const quarn::math::Vector& point, float loudness, double time);
        void slide(float speed, float loudness, double time);
        void hitHard(Entity& player, const quarn::math::Vector& point, float change, float mass, double time);
        void fadeSlideSound(double time);

        Crystal* m_crystal;
        double m_lastImpactSoundTime = 0.0;
        double m_lastSlideTime = 0.0;
    };
    using CrystalDustContactHandlerRefPtr = quarn::core::RefPtr<CrystalDustContactHandler>;

    // Destroys its crystal through the Performator when a much heavier
    // dynamic crystal hits it fast enough from above.
    class CrystalCrushContactHandler : public Entity::ContactHandler
    {
    public:
        explicit CrystalCrushContactHandler(Crystal* crystal) : m_crystal(crystal) {}
        void handleContact(Entity* other, const ContactList& contacts) override;
        // Called by the owner's update before the contacts are handed out:
        // the owner's pose now and its velocities of the previous step.
        void remember();

        const quarn::math::Quaternion& getInverseRotation() const { return m_inverseRotation; }
        const quarn::math::Vector& getPosition() const { return m_position; }
        const quarn::math::Vector& getLinearVelocity() const { return m_linearVelocity; }
        const quarn::math::Vector& getAngularVelocity() const { return m_angularVelocity; }

    private:
        Crystal* m_crystal;
        quarn::math::Quaternion m_inverseRotation{0.0f, 0.0f, 0.0f, 1.0f};
        quarn::math::Vector m_position{0.0f, 0.0f, 0.0f, 1.0f};
        quarn::math::Vector m_linearVelocity{0.0f, 0.0f, 0.0f, 1.0f};
        quarn::math::Vector m_angularVelocity{0.0f, 0.0f, 0.0f, 1.0f};
    };
    using CrystalCrushContactHandlerRefPtr = quarn::core::RefPtr<CrystalCrushContactHandler>;

    Crystal();
    // Ids, counts, flags and texture copied, the cut material shared; no
    // hold, no handlers.
    Crystal(const Crystal& other);
    ~Crystal() override;

    quarn::core::Identifier identifier() const override { return IDENTIFIER; }
    Entity* clone() const override { return new Crystal(*this); }
    void addToWorld(LevelServices* stage) override;
    void removeFromWorld(LevelServices* stage) override;
    // The impact particles hang under the level's particle scene while the
    // crystal is enabled; disabling also ends the sliding sound.
    void enable() override;
    void disable() override;
    // Nothing unless enabled with a body: a held crystal is put back at its
    // stored pose; a dynamic one's crush handler remembers its state and its
    // impact particles show while they have particles; then the entity's
    // update.
    void update(double time, double step) override;

    // ---- contact feedback ----
    // Dust and chips at the point where the other entity hit, as the draws
    // of the contact handlers' generator decide.
    void spawnImpactDust(const quarn::math::Vector& point, Entity* other);
    void createImpactParticleSystems();
    CrystalDustContactHandler* getDustHandler() const { return m_dustHandler.get(); }
    quarn::physics::particlesystem::ParticleSystem* getDustParticles() const { return m_dustParticles.get(); }
    quarn::physics::particlesystem::ParticleSystem* getStoneParticles() const { return m_stoneParticles.get(); }
    quarn::physics::particlesystem::CompositeEmitter* getImpactEmitter() const { return m_impactEmitter.get(); }
    quarn::objects::Node* getDustParticleNode() const { return m_dustParticleNode.get(); }
    quarn::objects::Node* getStoneParticleNode() const { return m_stoneParticleNode.get(); }
    soundsystem::SoundController* getSlideSound() const { return m_slideSound.get(); }
    void setSlideSound(soundsystem::SoundController* sound) { m_slideSound = sound; }
    // Stops and releases the sliding sound.
    void stopSlideSound();

    // ---- the hold while the player aims ----
    void freezeMotion();
    void restoreMotion();
    bool isFrozen() const { return m_frozen; }
    const quarn::math::Vector& getStoredPosition() const { return m_storedPosition; }
    const quarn::math::Quaternion& getStoredRotation() const { return m_storedRotation; }
    const quarn::math::Vector& getStoredLinearVelocity() const { return m_storedLinearVelocity; }
    const quarn::math::Vector& getStoredAngularVelocity() const { return m_storedAngularVelocity; }

    // The cut faces' material, built once from "materials.hatch" and the
    // cut texture; throws the texture loader's exception for a texture that
    // is neither preloaded nor a file.
    quarn::graphics::MaterialRefPtr getCutMaterial();
    const std::string& getCuttingEdgeTexture() const { return m_cuttingEdgeTexture; }
    // Drops the cached cut material.
    void setCuttingEdgeTexture(const std::string& key);

    // The cut box whose entity id is internalCutBoxId, when it is one.
    CutBox* getCutBox() const;
    void setCutBox(const CutBox* cutBox);

    // Destroys the crystal through its world's (or else the current level's)
    // Performator; nothing without any world.
    void createDeleteEffect();

    // ---- groups ----
    // The crystals (exactly of this class) of the current level's world
    // whose group id is the given one, in their list order.
    static std::vector<Crystal*> collectGroup(std::int32_t groupId);
    static void activateGroup(std::int32_t groupId);
    static void setHiddenToGroup(std::int32_t groupId, bool hidden);

    // ---- properties ----
    std::int32_t getImportance() const { return m_importance; }
    void setImportance(std::int32_t value) { m_importance = value; }
    std::int32_t getCutCount() const { return m_cutCount; }
    void setCutCount(std::int32_t value) { m_cutCount = value; }
    std::int32_t getCrystalId() const { return m_crystalId; }
    void setCrystalId(std::int32_t value) { m_crystalId = value; }
    std::uint32_t getInternalCutBoxId() const { return m_internalCutBoxId; }
    void setInternalCutBoxId(std::uint32_t value) { m_internalCutBoxId = value; }
    std::int32_t getCutBoxId() const { return m_cutBoxId; }
    void setCutBoxId(std::uint32_t value) { m_cutBoxId = std::int32_t(value); }
    bool isPerformatable() const { return m_performatable; }
    void setPerformatable(bool value) { m_performatable = value; }
    CrystalCrushContactHandler* getCrushHandler() const { return m_crushHandler.get(); }

protected:
    // A cuttable crystal that is not dynamic collides as the hull of its
    // visual, unless it has a proxy or asks for a triangle mesh.
    void buildShape(quarn::physics::Body& body) override;

private:
    void setControllersEnabled(bool enabled);
    void detachParticleNodes();
    void showParticleNodes();

    std::int32_t m_importance = 0;
    std::int32_t m_cutCount = 0;
    std::int32_t m_crystalId = 0;
    std::uint32_t m_internalCutBoxId = 0;
    std::int32_t m_cutBoxId = 0;
    bool m_frozen = false;
    bool m_performatable = true;
    std::string m_cuttingEdgeTexture = DEFAULT_CUT_TEXTURE;
    quarn::math::Vector m_storedPosition{0.0f, 0.0f, 0.0f, 1.0f};
    quarn::math::Quaternion m_storedRotation{0.0f, 0.0f, 0.0f, 1.0f};
    quarn::math::Vector m_storedLinearVelocity{0.0f, 0.0f, 0.0f, 1.0f};
    quarn::math::Vector m_storedAngularVelocity{0.0f, 0.0f, 0.0f, 1.0f};
    quarn::graphics::MaterialRefPtr m_cutMaterial;
    CrystalDustContactHandlerRefPtr m_dustHandler;
    CrystalCrushContactHandlerRefPtr m_crushHandler;
    quarn::physics::particlesystem::ParticleSystemRefPtr m_dustParticles;
    quarn::core::RefPtr<quarn::physics::particlesystem::CompositeEmitter> m_impactEmitter;
    quarn::objects::NodeRefPtr m_dustParticleNode;
    quarn::physics::particlesystem::ParticleSystemRefPtr m_stoneParticles;
    quarn::objects::NodeRefPtr m_stoneParticleNode;
    soundsystem::SoundControllerRefPtr m_slideSound;
};

using CrystalRefPtr = quarn::core::RefPtr<Crystal>;

} // namespace quarn::pebblewick
