#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "apps/pebblewick/audio/soundcontroller.h"
#include "apps/pebblewick/fx/camerashakecontroller.h"
#include "apps/pebblewick/model/crystalfeedback.h"
#include "apps/pebblewick/model/statical.h"
#include "tests/apps/pebblewick/model/crystaltestsupport.h"

namespace quarn::pebblewick::test {
namespace {

using soundsystem::SoundController;
using soundsystem::SoundControllerRefPtr;

// The player as the dust handler reaches it: a body, a camera and a
// camera-shake controller, both reflected.
class ShakenPlayer : public TestPlayer
{
public:
    ShakenPlayer() { setBodyBehavior(BO_STATIC); }
    Entity* clone() const override { return new ShakenPlayer(*this); }
    CameraShakeController* getShake() const { return m_shake.get(); }
    void setShake(CameraShakeController* shake) { m_shake = shake; }

    static void registerType()
    {
        static const bool done = [] {
            quarn::reflect::Reflector<ShakenPlayer>("quarn::pebblewick::test::ShakenPlayer")
                .base<TestPlayer>()
                .property("cameraShakeController", &ShakenPlayer::getShake, &ShakenPlayer::setShake);
            return true;
        }();
        (void)done;
    }

private:
    CameraShakeControllerRefPtr m_shake = new CameraShakeController(nullptr);
};

// Records what the handlers play, show and rumble, with the level time.
struct Recorder
{
    struct Sound
    {
        std::string key;
        double time;
        SoundControllerRefPtr controller;
    };
    struct Typo
    {
        std::string word;
        std::string material;
        Vector position;
        double time;
    };
    std::vector<std::string> attempts;
    std::vector<Sound> sounds;
    std::vector<Sound> onNode;
    std::vector<Typo> typos;
    std::vector<float> rumbles;
    // Keys that play; empty: every key.
    std::set<std::string> playable;
};

class CrystalDustTest : public CrystalFixture
{
protected:
    void SetUp() override
    {
        CrystalFixture::SetUp();
        ShakenPlayer::registerType();
        // The world switches off what lies beyond the camera's reach.
        settingsRegistry().setValue("camera.clip", "1000");
        m_saved = crystalFeedback();
        // As if the last word was shown long ago.
        Crystal::CrystalDustContactHandler::setLastTypoTime(-10.0);
        CrystalFeedback& feedback = crystalFeedback();
        feedback.playSoundAt = [this](const std::string& key, const Vector&) -> SoundController* {
            record.attempts.push_back(key);
            if (!record.playable.empty() && !record.playable.count(key))
                return nullptr;
            record.sounds.push_back({key, stage.time(), new SoundController(nullptr, 0)});
            return record.sounds.back().controller.get();
        };
        feedback.playSoundOnNode = [this](quarn::objects::Node*, const std::string& key) -> SoundController* {
            record.onNode.push_back({key, stage.time(), new SoundController(nullptr, 0)});
            return record.onNode.back().controller.get();
        };
        feedback.showTypo = [this](const std::string& word, const std::string& material, const Vector&,
                                   const Vector& position, quarn::objects::Camera&) {
            record.typos.push_back({word, material, position, stage.time()});
        };
        feedback.rumble = [this](Entity&, float strength) { record.rumbles.push_back(strength); };
    }
    void TearDown() override
    {
        crystalFeedback() = m_saved;
        CrystalFixture::TearDown();
    }

    // Rock: a static floor whose top is at height 0, the kind of entity
    // the dust handler answers.
    RefPtr<Statical> addRock()
    {
        RefPtr<Statical> rock = new Statical;
        quarn::objects::NodeRefPtr node = new quarn::objects::Node(quarn::bullet::test::floorMesh(50.0f, 4).get());
        rock->setNode(node.get());
        rock->setBodyBehavior(Entity::BO_STATIC);
        world->addEntity(rock.get());
        return rock;
    }

    RefPtr<ShakenPlayer> addShakenPlayer(const Vector& at)
    {
        RefPtr<ShakenPlayer> player = new ShakenPlayer;
        RefPtr<quarn::objects::Camera> camera = new quarn::objects::Camera;
        camera->setTranslation(at + Vector(0.0f, 2.0f, 6.0f));
        player->setCamera(camera.get());
        player->setNode(boxNode(at, 0.25f, "pellix").get());
        world->addEntity(player.get());
        return player;
    }

    std::vector<double> impactTimes() const
    {
        std::vector<double> times;
        for (const auto& sound : record.sounds)
            times.push_back(sound.time);
        return times;
    }

    Recorder record;

private:
    CrystalFeedback m_saved;
};

TEST_F(CrystalDustTest, ATwoTonneDropNearThePlayerSoundsShowsAWordAndShakesByDistance)
{
    // A ball touches the ground right below its centre, so the distance
    // from the contact to the player is known.
    const struct {
        float distance;
        bool shakes;
    } cases[] = {{1.5f, true}, {3.0f, true}, {6.0f, true}, {40.0f, false}};
    std::vector<float> shakes;
    for (const auto& c : cases) {
        record = Recorder();
        Crystal::CrystalDustContactHandler::setLastTypoTime(-10.0);
        addRock();
        RefPtr<ShakenPlayer> player = addShakenPlayer(Vector(c.distance, 0.25f, 0.0f));
        RefPtr<Crystal> stone = new Crystal;
        stone->setNode(boxNode(Vector(0.0f, 8.0f, 0.0f), 0.25f).get());
        stone->setCollider(Entity::CO_SPHERE);
        stone->setBodyBehavior(Entity::BO_DYNAMIC);
        stone->setMass(2000.0f);
        world->addEntity(stone.get());
        step(150);
        SCOPED_TRACE(c.distance);

        ASSERT_FALSE(record.sounds.empty()) << "the landing is heard";
        const std::vector<double> times = impactTimes();
        for (std::size_t i = 1; i < times.size(); ++i)
            EXPECT_GT(times[i] - times[i - 1], 0.05 - 1e-9) << "one impact sound per 0.05 s";
        for (const auto& sound : record.sounds) {
            EXPECT_FLOAT_EQ(sound.controller->getVolume(), 1.0f);
            EXPECT_GT(sound.controller->getReferenceDistance(), std::cbrt(2000.0f)) << "heavier is louder";
        }
        ASSERT_EQ(record.typos.size(), 1u);
        const auto& typo = record.typos[0];
        EXPECT_TRUE(typo.word == "typo.smash" || typo.word == "typo.pound" || typo.word == "typo.genash" ||
                    typo.word == "typo.gnirsh")
            << typo.word;
        EXPECT_EQ(typo.material, "materials.typo.black");
        // Two units in front of the landing, towards the camera (which looks
        // down its -z axis).
        EXPECT_NEAR(typo.position.z, 2.0f, 0.2f);

        const float amplitude = player->getShake()->getAmplitude();
        if (!c.shakes) {
            EXPECT_EQ(amplitude, 0.0f);
            EXPECT_TRUE(record.rumbles.empty());
        } else {
            ASSERT_FALSE(record.rumbles.empty());
            EXPECT_LE(amplitude, 10.0f);
            for (float rumble : record.rumbles) {
                EXPECT_GT(rumble, 1.0f);
                EXPECT_LE(rumble, 5.0f);
            }
            // The rumble is the shake strength clamped at 5 instead of 10.
            EXPECT_FLOAT_EQ(record.rumbles.back(), std::min(amplitude, 5.0f));
        }
        shakes.push_back(amplitude);
        world->removeAllEntities();
    }
    EXPECT_FLOAT_EQ(shakes[0], 10.0f) << "clamped near the player";
    ASSERT_GT(shakes[2], 1.0f);
    ASSERT_LT(shakes[1], 10.0f);
    // Twice the distance, a quarter of the shake (the player's centre
    // stands 0.25 above the ground).
    EXPECT_NEAR(shakes[1] / shakes[2], (36.0f + 0.0625f) / (9.0f + 0.0625f), 0.05f);
}

TEST_F(CrystalDustTest, ImpactSoundsTakeTheNextFreeKeyAndNoneLeavesTheTimer)
{
    record.playable = {"sounds.ambient.impactstone21"};
    addRock();
    addShakenPlayer(Vector(30.0f, 0.25f, 0.0f));
    RefPtr<Crystal> stone = addCrystal(Vector(0.0f, 6.0f, 0.0f), 50.0f);
    step(120);
    ASSERT_FALSE(record.sounds.empty());
    for (const auto& sound : record.sounds)
        EXPECT_EQ(sound.key, "sounds.ambient.impactstone21");
    // The keys tried for one sound run on from a random start through the
    // table of 27 (no 10, no 20) and stop at the one that plays.
    const std::vector<std::string> table = [] {
        std::vector<std::string> keys;
        for (int n = 1; n <= 29; ++n)
            if (n != 10 && n != 20)
                keys.push_back("sounds.ambient.impactstone" + std::string(n < 10 ? "0" : "") + std::to_string(n));
        return keys;
    }();
    auto indexOf = [&table](const std::string& key) {
        return int(std::find(table.begin(), table.end(), key) - table.begin());
    };
    const std::vector<double> times = impactTimes();
    for (std::size_t i = 1; i < times.size(); ++i)
        EXPECT_GT(times[i] - times[i - 1], 0.05 - 1e-9) << "four corners landing at once sound once";
    ASSERT_LE(record.attempts.size(), 27u);
    for (std::size_t i = 1; i < record.attempts.size(); ++i)
        EXPECT_EQ(indexOf(record.attempts[i]), (indexOf(record.attempts[i - 1]) + 1) % 27);
    EXPECT_EQ(record.attempts.back(), "sounds.ambient.impactstone21");

    // With every key busy, all 27 are tried and the timer stays.
    record = Recorder();
    record.playable = {"none"};
    RefPtr<Crystal> other = addCrystal(Vector(5.0f, 6.0f, 0.0f), 50.0f);
    step(120);
    ASSERT_FALSE(record.attempts.empty());
    EXPECT_EQ(record.attempts.size() % 27, 0u);
    EXPECT_EQ(other->getDustHandler()->getLastImpactSoundTime(), 0.0);
}

TEST_F(CrystalDustTest, QuietAndLightStonesStayQuiet)
{
    addRock();
    addShakenPlayer(Vector(1.5f, 0.25f, 0.0f));
    // Resting: nothing at all.
    RefPtr<Crystal> resting = addCrystal(Vector(-3.0f, 0.5f, 0.0f), 2000.0f);
    step(60);
    EXPECT_TRUE(record.attempts.empty());
    EXPECT_TRUE(record.onNode.empty());
    EXPECT_EQ(resting->getDustParticles(), nullptr);

    // Light: heard, but no word and no shake however hard it lands.
    RefPtr<Crystal> light = addCrystal(Vector(0.0f, 20.0f, 0.0f), 400.0f);
    step(150);
    EXPECT_FALSE(record.sounds.empty());
    EXPECT_TRUE(record.typos.empty());
    EXPECT_TRUE(record.rumbles.empty());
}

TEST_F(CrystalDustTest, PopUpWordsAreTwoSecondsApartAcrossStones)
{
    addRock();
    addShakenPlayer(Vector(30.0f, 0.25f, 0.0f));
    // Every stone falls 7.5 m, about 1.24 s, and lands as hard as the
    // first two, whose landing shows a word.
    addCrystal(Vector(-2.0f, 8.0f, 0.0f), 2000.0f);
    addCrystal(Vector(2.0f, 8.0f, 0.0f), 2000.0f);
    step(90);
    ASSERT_EQ(record.typos.size(), 1u) << "two stones landing together show one word";
    const double first = record.typos[0].time;
    // Dropped at 1.5 s, it lands well within two seconds of that word.
    addCrystal(Vector(0.0f, 8.0f, 4.0f), 2000.0f);
    step(90);
    EXPECT_EQ(record.typos.size(), 1u) << "a stone landing within two seconds shows none";
    // Dropped at 3 s, it lands well after them: its word shows, two units
    // in front of its landing towards the camera.
    addCrystal(Vector(0.0f, 8.0f, -4.0f), 2000.0f);
    step(120);
    ASSERT_EQ(record.typos.size(), 2u);
    EXPECT_GT(record.typos[1].time - first, 2.0);
    EXPECT_NEAR(record.typos[1].position.z, -2.0f, 0.6f) << "the last stone's word";
}

TEST_F(CrystalDustTest, AWordOfTheLevelBeforeHoldsNoWordBack)
{
    // The last word was shown 500 s into the level before; this level's
    // clock has started again at 0.
    Crystal::CrystalDustContactHandler::setLastTypoTime(500.0);
    addRock();
    addShakenPlayer(Vector(30.0f, 0.25f, 0.0f));
    addCrystal(Vector(0.0f, 8.0f, 0.0f), 2000.0f);
    step(90);
    ASSERT_EQ(record.typos.size(), 1u);
    EXPECT_DOUBLE_EQ(Crystal::CrystalDustContactHandler::getLastTypoTime(), record.typos[0].time);
}

TEST_F(CrystalDustTest, ASlideLoopsItsSoundAndFadesItOutAfterTheStop)
{
    addRock();
    addShakenPlayer(Vector(30.0f, 0.25f, 0.0f));
    RefPtr<Crystal> stone = addCrystal(Vector(0.0f, 0.5f, 0.0f), 100.0f);
    step(30);
    stone->getBody()->setLinearVelocity(Vector(3.0f, 0.0f, 0.0f));
    step(6);
    ASSERT_EQ(record.onNode.size(), 1u);
    SoundController* sound = stone->getSlideSound();
    ASSERT_EQ(sound, record.onNode[0].controller.get());
    EXPECT_EQ(record.onNode[0].key, "sounds.ambient.movingstone01");
    EXPECT_EQ(sound->getLoop(), -1);
    EXPECT_GT(sound->getVolume(), 0.0f);

    // The stone is stopped (friction alone stops it at a time that moves
    // with Bullet's contact order); from the last sliding contact on the
    // sound fades out over half a second and is then released.
    stone->getBody()->setLinearVelocity(Vector(0.0f, 0.0f, 0.0f));
    stone->getBody()->setAngularVelocity(Vector(0.0f, 0.0f, 0.0f));
    const Crystal::CrystalDustContactHandler* handler = stone->getDustHandler();
    int steps = 0;
    while (stone->getSlideSound() && steps++ < 600) {
        step();
        const double since = stage.time() - handler->getLastSlideTime();
        if (SoundController* playing = stone->getSlideSound())
            EXPECT_LE(playing->getVolume(), 1.0 - 2.0 * since + 1e-6);
        else
            EXPECT_NEAR(since, 0.5, STEP + 1e-9) << "released half a second after the slide";
    }
    EXPECT_EQ(stone->getSlideSound(), nullptr);
    EXPECT_TRUE(record.onNode[0].controller->isFinished()) << "stopped when released";
    EXPECT_LT(stone->getBody()->linearVelocity().length(), 0.5f);
    EXPECT_EQ(record.onNode.size(), 1u) << "one loop for the whole slide";
}

TEST_F(CrystalDustTest, ImpactDustTakesTheStoneColourAndChipsOnlyFromCrystals)
{
    addShakenPlayer(Vector(30.0f, 0.25f, 0.0f));
    RefPtr<Crystal> stone = addCrystal(Vector(0.0f, 5.0f, 0.0f), 100.0f);
    RefPtr<Crystal> other = addCrystal(Vector(0.0f, 0.5f, 0.0f), 100.0f, Entity::BO_STATIC);
    RefPtr<Statical> rock = addRock();

    // Dark colours are lifted to a mean of one sixth, black becomes grey.
    const struct {
        quarn::graphics::Color before;
        float after;
    } colours[] = {{{0.5f, 0.5f, 0.5f, 1.0f}, 0.55f}, {{0.1f, 0.1f, 0.1f, 1.0f}, 0.1f * 0.5f / 0.3f * 1.1f},
                   {{0.02f, 0.02f, 0.02f, 1.0f}, 0.55f}};
    stone->createImpactParticleSystems();
    for (const auto& c : colours) {
        std::size_t before = stone->getDustParticles()->getParticles().size();
        int tries = 0;
        do {
            stone->getDustParticles()->setColor(c.before);
            stone->spawnImpactDust(Vector(0.0f, 0.0f, 0.0f), rock.get());
        } while (stone->getDustParticles()->getParticles().size() == before && ++tries < 200);
        ASSERT_LT(tries, 200) << "about one knock in eleven raises dust";
        EXPECT_NEAR(stone->getDustParticles()->getColor().r, c.after, 1e-5f);
    }

    for (int i = 0; i < 60; ++i)
        stone->spawnImpactDust(Vector(0.0f, 0.0f, 0.0f), rock.get());
    EXPECT_TRUE(stone->getStoneParticles()->getParticles().empty()) << "no chips off plain rock";
    std::size_t chips = 0;
    for (int i = 0; i < 60; ++i) {
        const std::size_t before = stone->getStoneParticles()->getParticles().size();
        stone->spawnImpactDust(Vector(0.0f, 0.0f, 0.0f), other.get());
        const std::size_t added = stone->getStoneParticles()->getParticles().size() - before;
        if (added) {
            EXPECT_GE(added, 2u);
            EXPECT_LE(added, 10u);
        }
        chips += added;
    }
    EXPECT_GT(chips, 0u) << "about one knock in three on a crystal chips";
    EXPECT_TRUE(stone->getImpactEmitter()->getEmitters().empty()) << "each knock's emitter is taken out again";
}

TEST_F(CrystalDustTest, DisablingOrRemovingTheStoneEndsItsSlidingSound)
{
    addRock();
    addShakenPlayer(Vector(30.0f, 0.25f, 0.0f));
    for (const bool remove : {false, true}) {
        SCOPED_TRACE(remove ? "removed" : "disabled");
        RefPtr<Crystal> stone = addCrystal(Vector(remove ? 4.0f : -4.0f, 0.5f, 0.0f), 100.0f);
        step(30);
        stone->getBody()->setLinearVelocity(Vector(3.0f, 0.0f, 0.0f));
        step(4);
        ASSERT_NE(stone->getSlideSound(), nullptr);
        SoundControllerRefPtr sound = stone->getSlideSound();
        if (remove) {
            stone->createImpactParticleSystems();
            world->removeEntity(stone.get());
            EXPECT_EQ(stone->getDustParticles(), nullptr);
            EXPECT_EQ(stone->getDustHandler(), nullptr);
            EXPECT_TRUE(stone->getContactHandlers().empty());
        } else {
            stone->disable();
        }
        EXPECT_EQ(stone->getSlideSound(), nullptr);
        EXPECT_TRUE(sound->isFinished());
    }
}

} // namespace
} // namespace quarn::pebblewick::test
