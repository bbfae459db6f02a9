#include <gtest/gtest.h>

#include <string>

#include "apps/pebblewick/level/cutscene.h"
#include "apps/pebblewick/level/retrolevel.h"
#include "apps/pebblewick/pellix/pellix.h"
#include "apps/pebblewick/pellix/playerprogress.h"
#include "apps/pebblewick/persistence/playerprofile.h"
#include "apps/pebblewick/stage/baseinputcontroller.h"
#include "tests/apps/pebblewick/model/levelobjectstestsupport.h"

namespace {

using namespace quarn::pebblewick;
using pellix::Pellix;
using quarn::math::Vector;

void keepUnsaved(persistence::PlayerProfile&) {}

// A controller that only carries an identifier.
class Controller : public BaseInputController
{
public:
    explicit Controller(int identifier) : BaseInputController(identifier) {}
    void handleMessage(quarn::logic::message::Message*) override {}
};

// A level kind over the world of the player's test stage.
template <class L> class OnTestWorld : public L
{
public:
    OnTestWorld(const std::string& name, WorldModel* world) : L(name, ""), m_world(world) {}
    WorldModel* getWorldModel() override { return m_world; }

private:
    WorldModel* m_world;
};

class CutsceneTest : public quarn::pebblewick::test::LevelObjectsFixture
{
protected:
    void SetUp() override
    {
        LevelObjectsFixture::SetUp();
        persistence::PlayerProfile::setSaver(&keepUnsaved);
        player = addPellix(Vector(0.0f, 1.0f, 0.0f, 1.0f));
        cutscene = new OnTestWorld<Cutscene>("06ending", world);
    }
    void TearDown() override
    {
        cutscene = nullptr;
        persistence::PlayerProfile::setSaver(nullptr);
        Level::forgetParentAchievementListeners();
        LevelObjectsFixture::TearDown();
    }
    pellix::PlayerProgress& progress() { return *player->getPlayerProgress(); }

    quarn::core::RefPtr<Pellix> player;
    quarn::core::RefPtr<Cutscene> cutscene;
};

TEST_F(CutsceneTest, ThePlayersInputStaysOffThroughPauseAndResume)
{
    quarn::core::RefPtr<Controller> playerInput(new Controller(3));
    quarn::core::RefPtr<Controller> levelInput(new Controller(2));
    cutscene->addInputController(playerInput.get());
    cutscene->addInputController(levelInput.get());
    cutscene->setState(Stage::STAGE_ACTIVE);
    cutscene->pause();
    EXPECT_FALSE(playerInput->isEnabled());
    EXPECT_EQ(cutscene->getState(), Stage::STAGE_PAUSED);
    cutscene->resume();
    EXPECT_FALSE(playerInput->isEnabled())
        << "the level's resume switched it on; the cutscene switches it off";
    EXPECT_TRUE(levelInput->isEnabled());
    EXPECT_EQ(cutscene->getState(), Stage::STAGE_ACTIVE);
    EXPECT_FALSE(cutscene->isStatisticsVisible());
}

TEST_F(CutsceneTest, WhileRunningOrPausedThePlayerIsPutBackIntoItsCutsceneStateEveryFrame)
{
    ActorState* held = player->getState(Pellix::STATE_CUTSCENE);
    ASSERT_NE(held, nullptr);
    struct Case
    {
        Stage::State state;
        bool holds;
    };
    for (const Case& test : {Case{Stage::STAGE_ACTIVE, true}, Case{Stage::STAGE_PAUSED, true},
                             Case{Stage::STAGE_LOADINGCOMPLETE, false}}) {
        player->switchToState(Pellix::STATE_WALK);
        ASSERT_NE(player->getCurrentState(), held);
        cutscene->setState(test.state);
        cutscene->update(1.0, 0.02);
        EXPECT_EQ(player->getCurrentState() == held, test.holds) << test.state;
        cutscene->update(1.02, 0.02);
        EXPECT_EQ(player->getCurrentState() == held, test.holds) << "and stays, " << test.state;
    }
}

TEST_F(CutsceneTest, ACutsceneLeavesTheProgressAloneWhereARetroLevelStartsItAsRetro)
{
    progress().setPlayTime(12.0);
    cutscene->initPlayerProfile(persistence::PlayerProfile::current());
    EXPECT_EQ(progress().getLevelName(), "");
    EXPECT_DOUBLE_EQ(progress().getPlayTime(), 12.0);

    quarn::core::RefPtr<RetroLevel> retro(new OnTestWorld<RetroLevel>("pong", world));
    retro->initPlayerProfile(persistence::PlayerProfile::current());
    EXPECT_EQ(progress().getLevelName(), "retro");
    EXPECT_DOUBLE_EQ(progress().getPlayTime(), 0.0);
}

} // namespace
