// Items, tapes and boring stones with the player walking in on the Bullet
// test stage at fixed steps: collection, the tape's song and bubble, the
// director's cutscene handler, the turning model and the falling box.
#include "apps/pebblewick/model/item.h"

#include <cmath>

#include "apps/pebblewick/audio/song.h"
#include "apps/pebblewick/model/boringstone.h"
#include "apps/pebblewick/model/itemcollecthandler.h"
#include "apps/pebblewick/model/tape.h"
#include "apps/pebblewick/pellix/items.h"
#include "apps/pebblewick/scenario/playcutscenehandler.h"
#include "quarn/math/quaternion.h"
#include "tests/apps/pebblewick/model/levelobjectstestsupport.h"

namespace quarn::pebblewick::test {
namespace {

using ItemTest = LevelObjectsFixture;

// Finds the first cutscene handler among the enter handlers, or null if there is none. The pointer
// belongs to the trigger's list, so a caller that outlasts the trigger must take a reference of
// its own.
PlayCutsceneHandler* cutsceneHandlerOf(const Trigger& trigger)
{
    for (const auto& handler : trigger.getEnterTriggerHandlers())
        if (auto* cutscene = dynamic_cast<PlayCutsceneHandler*>(handler.get()))
            return cutscene;
    return nullptr;
}

TEST_F(ItemTest, PickUpsAreRecordedVanishAndSoundAtThePlayer)
{
    enum Kind { ITEM, TAPE, STONE };
    const struct
    {
        Kind kind;
        const char* name;
        const char* idString;
        // The item's number in the player's progress. Tapes count on from TAPE1, which is tape_01,
        // so tape_05 is TAPE1 + 4.
        int index;
        const char* sound;
        bool cutscene;
    } cases[] = {
        {ITEM, "battery", "intro", pellix::Items::BATTERY, "sounds.pellix.pickitem", true},
        {ITEM, "goggles", "", pellix::Items::GOGGLES, "sounds.pellix.pickitem", true},
        // The builder stores a tape's name as its id: still no cutscene.
        {TAPE, "tape_05", "tape_05", pellix::Items::TAPE1 + 4, "sounds.pellix.pickitem", false},
        {STONE, "boringstone", "intro", pellix::Items::BORINGSTONE, "sounds.pellix.pickboringstone", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row gets a new world and an empty sound log. The test framework has already called
        // SetUp once and will call TearDown after the last row, so tearing down first keeps the
        // calls paired.
        TearDown();
        SetUp();
        RefPtr<Pellix> player = addPellix(Vector(0.0f, STAND_HEIGHT, 0.0f));
        frame(20);
        // What the handler does is the director's tests' business; here
        // only that the items carry it.
        PlayCutsceneHandlerRefPtr cutscene;
        // A plain pointer, used after the block below has given up its reference. It stays valid
        // after the pick-up because the player's list of collected entities then holds the item.
        Trigger* item = nullptr;
        {
            // Held by the world alone, as the level builder leaves it.
            RefPtr<Item> added = c.kind == TAPE    ? RefPtr<Item>(addItem<Tape>(c.name, 4.0f, 0.0f, c.idString))
                                 : c.kind == STONE ? RefPtr<Item>(addItem<BoringStone>(c.name, 4.0f, 0.0f, c.idString))
                                                   : addItem<Item>(c.name, 4.0f, 0.0f, c.idString);
            item = added.get();
            cutscene = cutsceneHandlerOf(*added);
            ASSERT_TRUE(cutscene);
        }
        // Thirty frames at 60 a second give the box half a second to fall from 1 m and come to
        // rest.
        frame(30);
        EXPECT_NEAR(item->getPosition().y, Item::BOX_HALF_EXTENT, 0.02f) << "the box rests on the floor";

        // The item lies at z 4, so walking from 0 to 6 leads the player right through its volume.
        walkTo(*player, 6.0f);
        frame(5);
        pellix::PlayerProgress& progress = *player->getPlayerProgress();
        EXPECT_TRUE(progress.hasItem(c.index));
        // The size is asserted before front() is read, and a count of one also shows that passing
        // through the volume collected the item a single time.
        ASSERT_EQ(progress.getCollectedEntities().size(), 1u);
        EXPECT_EQ(progress.getCollectedEntities().front().get(), item);
        EXPECT_EQ(item->getWorldModel(), nullptr);
        EXPECT_EQ(item->getBody(), nullptr);
        EXPECT_EQ(world->getEntityByName(c.name), nullptr);
        ASSERT_EQ(played.size(), 1u) << "one sound";
        EXPECT_EQ(played.front().key, c.sound);
        EXPECT_EQ(played.front().slot, soundsystem::SoundSystem::SLOT_SFX);
        EXPECT_EQ(played.front().node, player->getNode()) << "at the player";

        if (c.kind == TAPE) {
            ASSERT_NE(radio->getCurrentSong(), nullptr);
            EXPECT_EQ(radio->getCurrentSong()->getKey(), "music.tape_05");
            EXPECT_TRUE(radio->isPlaying());
            // The radio names the song it starts, and the tape names itself in
            // the same words.
            const std::string text = pellix::Items::tapeBubbleText("tape_05");
            // The whole list is compared, so the order matters: the bubble is shown before its
            // text is set, and no further call may appear.
            EXPECT_EQ(scenario->calls(),
                      (std::vector<std::string>{"showBubble(radio, " + text + ", 1.5)",
                                                "showBubbleText(radio, " + text + ", 1.5)"}));
        } else {
            EXPECT_FALSE(radio->isPlaying());
            EXPECT_TRUE(scenario->calls().empty());
        }
    }
}

// A dead player or any other entity in the volume sets off neither a save
// point nor a pick-up.
TEST_F(ItemTest, OnlyTheLivingPlayerSetsOffPickUpsAndSavePoints)
{
    // The four passes pair each wrong visitor with each kind of trigger, every time on a new
    // world.
    for (const bool dead : {true, false}) {
        for (const bool savePoint : {true, false}) {
            SCOPED_TRACE(std::string(dead ? "dead player" : "another entity") + " in a " +
                         (savePoint ? "save point" : "pick-up"));
            TearDown();
            SetUp();
            // The living player starts 12 units from the trigger, so he cannot set it off while
            // things settle.
            RefPtr<Pellix> player = addPellix(Vector(0.0f, STAND_HEIGHT, -8.0f));
            frame(5);
            RefPtr<Trigger> trigger;
            if (savePoint)
                trigger = addSavePoint(4.0f, "checkpoint");
            else
                trigger = addItem<Item>("battery", 4.0f, 0.0f, "intro");
            frame(30);
            // Counted after settling, so a backup made by the visit alone would change the number.
            const std::size_t before = backups();
            if (dead) {
                // The state has to be added before the switch, which picks it by its flag.
                addState(*player, Pellix::STATE_DEAD, "dead");
                player->switchStateByFlag(Pellix::STATE_DEAD);
                // At z 3.6 the player stands inside the save point's cube, which reaches from z 3
                // to 5, and 0.4 from the middle of the pick-up. Warping puts him there without the
                // walk, which a dead player could not be expected to make.
                player->getPellixCharacterController()->warp(Vector(0.0f, STAND_HEIGHT, 3.6f));
            } else {
                // A dynamic box let go above the trigger falls into its volume, so a body really
                // does enter.
                addBox(Vector(0.0f, 2.5f, 4.0f), Entity::BO_DYNAMIC, 0.3f);
            }
            frame(60);
            EXPECT_EQ(trigger->getWorldModel(), world) << "it stays";
            EXPECT_EQ(backups(), before);
            EXPECT_TRUE(played.empty());
            EXPECT_TRUE(player->getPlayerProgress()->getCollectedEntities().empty());
        }
    }
}

// The heading of the model's x axis about the vertical, in radians.
float heading(const quarn::objects::Node& node)
{
    // The fourth component is 0 because this is a direction and not a point.
    const Vector x = node.getRotation().rotate(Vector(1.0f, 0.0f, 0.0f, 0.0f));
    // A positive turn about y swings the x axis towards negative z, so z is negated to make the
    // angle grow with the turn: after a quarter turn x is (0, 0, -1), and atan2(1, 0) gives pi /
    // 2.
    return std::atan2(-x.z, x.x);
}

// The angle from a to b about the vertical, in (-pi, pi].
float turn(float a, float b)
{
    const float pi = 3.14159265f;
    // fmod keeps the sign of the difference and leaves it within one full turn either way, so a
    // single correction is enough. From 3 to -3 the difference is -6; adding 2 pi gives 0.283, the
    // short way round. Exactly -pi becomes pi, which keeps the range half open.
    float d = std::fmod(b - a, 2.0f * pi);
    if (d <= -pi)
        d += 2.0f * pi;
    if (d > pi)
        d -= 2.0f * pi;
    return d;
}

TEST_F(ItemTest, TheModelTurnsOnceEveryTwoSecondsWhileTheBoxTumbles)
{
    quarn::objects::NodeRefPtr model = new quarn::objects::Node;
    model->setName("spinner");
    model->addChild(boxNode(Vector(0.0f, 0.0f, 0.0f), 0.2f, "shell").get());
    RefPtr<NodeResource> resource = new NodeResource(model.get());
    quarn::assets::ResourceManager::instance().registerResource("models.itemtest.spinner", resource.get());

    RefPtr<Item> item = new Item;
    item->setName("battery");
    item->setItemIcon("models.itemtest.spinner");
    // Starting 3 m up gives the box time to turn in the air before it lands.
    item->setPosition(Vector(2.0f, 3.0f, 2.0f, 1.0f));
    ASSERT_TRUE(world->addEntity(item.get()));
    quarn::objects::Node* spinner = item->getModelNode();
    ASSERT_NE(spinner, nullptr);
    EXPECT_EQ(item->getNode(), spinner);
    EXPECT_NE(spinner, model.get()) << "a copy of the resource";
    EXPECT_EQ(spinner->getParent(), stage.getSceneRoot());
    ASSERT_NE(item->getCoronaNode(), nullptr);
    EXPECT_EQ(item->getCoronaNode()->getParent(), stage.getParticleScene());
    ASSERT_NE(item->getBody(), nullptr);
    EXPECT_FLOAT_EQ(item->getBody()->getMass(), Item::BOX_MASS);
    // The spin has a part about every axis, so a model that simply copied the body's rotation
    // would tilt and fail the upright check below.
    item->getBody()->setAngularVelocity(Vector(4.0f, 1.0f, 3.0f));

    // Quarter-second samples of the heading over three seconds.
    std::vector<float> headings;
    float largestTilt = 0.0f;
    for (int i = 0; i < 180; ++i) {
        frame();
        const Vector at = item->getBody()->position();
        EXPECT_NEAR(spinner->getTranslation().x, at.x, 1e-4f);
        EXPECT_NEAR(spinner->getTranslation().y, at.y, 1e-4f);
        EXPECT_NEAR(item->getCoronaNode()->getTranslation().y, at.y, 1e-4f);
        EXPECT_NEAR(item->getPosition().y, at.y, 1e-4f) << "the trigger volume moves with the box";
        const Vector up = spinner->getRotation().rotate(Vector(0.0f, 1.0f, 0.0f, 0.0f));
        EXPECT_NEAR(up.y, 1.0f, 1e-4f) << "the model stays upright";
        const Vector bodyUp = item->getBody()->orientation().rotate(Vector(0.0f, 1.0f, 0.0f, 0.0f));
        // The value is 0 while the box is upright and grows as it leans. The 0.05 asked for later
        // is a lean of about 18 degrees, enough to show that the upright model is not just
        // following an upright box.
        largestTilt = std::max(largestTilt, 1.0f - bodyUp.y);
        // Fifteen frames are a quarter of a second, so 180 frames give the 12 samples expected
        // below.
        if ((i + 1) % 15 == 0)
            headings.push_back(heading(*spinner));
    }
    EXPECT_GT(largestTilt, 0.05f) << "the box itself tumbled";
    ASSERT_EQ(headings.size(), 12u);
    // One turn in two seconds is pi radians per second, so a quarter second makes pi / 4.
    const float quarter = 3.14159265f / 4.0f;
    // The same way round every time, an eighth of a turn per quarter second.
    const float first = turn(headings[0], headings[1]);
    // Either direction is accepted for the first step; the loop then holds the later steps to the
    // same sign as well as the same size.
    EXPECT_NEAR(std::fabs(first), quarter, 0.01f);
    for (std::size_t k = 2; k < headings.size(); ++k)
        EXPECT_NEAR(turn(headings[k - 1], headings[k]), first, 0.01f);
    EXPECT_NEAR(item->getPosition().y, Item::BOX_HALF_EXTENT, 0.02f);
}

// A backup holds pick-ups: restoring one brings a collected item back as a
// fresh box; clones keep their class's handlers, corona and sound.
TEST_F(ItemTest, ClonesKeepTheirClassAndABackupBringsACollectedItemBack)
{
    RefPtr<Tape> tape = new Tape;
    tape->setName("tape_02");
    tape->setTrack("two");
    RefPtr<Tape> tapeCopy(static_cast<Tape*>(tape->clone()));
    EXPECT_EQ(tapeCopy->getTrack(), "two");
    EXPECT_EQ(tapeCopy->getItemIcon(), "tape");
    EXPECT_EQ(tapeCopy->identifier(), Tape::IDENTIFIER);
    RefPtr<BoringStone> stone = new BoringStone;
    RefPtr<BoringStone> stoneCopy(static_cast<BoringStone*>(stone->clone()));
    EXPECT_EQ(stoneCopy->getCoronaTexture(), "materials.item.boringstonecorona");
    for (Item* copy : {static_cast<Item*>(tapeCopy.get()), static_cast<Item*>(stoneCopy.get())}) {
        // Exactly two: a clone that added the original's handlers to those its class already gives
        // it would have more, and one pick-up would run them twice.
        ASSERT_EQ(copy->getEnterTriggerHandlers().size(), 2u);
        auto* collect = dynamic_cast<ItemCollectHandler*>(copy->getEnterTriggerHandlers()[0].get());
        ASSERT_NE(collect, nullptr) << "collecting comes first";
        EXPECT_STREQ(collect->getSoundKey(), copy == stoneCopy.get() ? "sounds.pellix.pickboringstone"
                                                                     : "sounds.pellix.pickitem");
        EXPECT_NE(dynamic_cast<PlayCutsceneHandler*>(copy->getEnterTriggerHandlers()[1].get()), nullptr);
        EXPECT_EQ(copy->getCollider(), Entity::CO_BOX);
        EXPECT_EQ(copy->getBodyBehavior(), Entity::BO_DYNAMIC);
    }

    RefPtr<Pellix> player = addPellix(Vector(0.0f, STAND_HEIGHT, 0.0f));
    frame(5);
    {
        // The returned reference ends with the statement, so the world alone holds the item, as in
        // a built level.
        addItem<Item>("battery", 4.0f, 0.0f, "intro");
    }
    frame(30);
    // Taken once the item has come to rest and before the player reaches it, so the backup still
    // contains it.
    world->backup();
    walkTo(*player, 6.0f);
    frame(2);
    EXPECT_EQ(world->getEntityByName("battery"), nullptr);

    world->restoreLast();
    frame(30);
    // Looked up by name because the restored item is a different object from the one collected.
    auto* back = dynamic_cast<Item*>(world->getEntityByName("battery"));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->identifier(), Item::IDENTIFIER);
    EXPECT_NE(back->getBody(), nullptr) << "a fresh box";
    EXPECT_EQ(back->getIdString(), "intro");
    EXPECT_NEAR(back->getPosition().z, 4.0f, 0.1f);
    // The order of the two handlers differs by class: here the cutscene handler is first, while
    // tapes and boring stones have the collecting one first.
    ASSERT_EQ(back->getEnterTriggerHandlers().size(), 2u);
    EXPECT_NE(dynamic_cast<PlayCutsceneHandler*>(back->getEnterTriggerHandlers()[0].get()), nullptr)
        << "a plain item hands its pick-up to the director first";
}

// Called as a script would, with the item and its handler held by nothing
// else: the handler keeps what it needs while the item leaves the world.
TEST_F(ItemTest, TheCollectHandlerHoldsWhatItNeedsWhileItsItemLeaves)
{
    RefPtr<Pellix> player = addPellix(Vector(0.0f, STAND_HEIGHT, 0.0f));
    frame(5);
    Trigger* tape = nullptr;
    trigger::TriggerHandler* handler = nullptr;
    {
        // At z 30 the tape is far out of the player's reach, so the direct call below is what
        // collects it.
        RefPtr<Tape> held = addItem<Tape>("tape_01", 30.0f);
        tape = held.get();
        handler = held->getEnterTriggerHandlers().front().get();
    }
    ASSERT_TRUE(handler->canTrigger(tape, player.get()));
    handler->trigger(tape, player.get());
    // Sounds are logged by frame(), so one frame must pass before the pick-up's sound can be
    // counted.
    frame();
    EXPECT_TRUE(world->getEntitiesOfType(Tape::IDENTIFIER).empty());
    EXPECT_TRUE(player->getPlayerProgress()->hasItem(pellix::Items::TAPE1));
    ASSERT_NE(radio->getCurrentSong(), nullptr);
    EXPECT_EQ(radio->getCurrentSong()->getKey(), "music.tape_01");
    EXPECT_EQ(plays("sounds.pellix.pickitem"), 1);
}

} // namespace
} // namespace quarn::pebblewick::test
