#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "apps/pebblewick/actor/facetiles.h"
#include "apps/pebblewick/dottie/creaturerandom.h"
#include "apps/pebblewick/fx/effectsrandom.h"
#include "apps/pebblewick/model/gamerandom.h"
#include "apps/pebblewick/scenario/scenarioseed.h"
#include "quarn/reflect/containerannotation.h"
#include "quarn/reflect/property.h"
#include "quarn/reflect/type.h"
#include "quarn/reflect/typeregistry.h"
#include "quarn/startup/randomseeds.h"

namespace {

using quarn::reflect::Type;
using quarn::reflect::TypeRegistry;

// The game's classes that files and scripts make by name derive from these;
// a new one that nobody registered could be written into a level but never
// read back, or never be made by a stage list.
const char* const NAMED_BASES[] = {"Entity",   "Trigger",     "ScriptTrigger", "Item",       "Statical",   "Stage",
                                   "Level",    "LevelScreen", "SetupStage",    "Actor",      "ActorState", "StoneState",
                                   "Behavior"};

// Classes of those bases that only the game's own code makes.
const std::set<std::string> MADE_IN_CODE = {
    "CuttingVolume",      // the cut's glow, never stored with a level
    "LogoScreen",         // the level and the stage manager put these up
    "LoadingScreen",
    "RetroLoadingScreen",
    "SetupStage",         // the dialog kernels' base
    "Buggy",              // built from its node at every build; has no registration yet
};

// Every "class Name : public Base" below the game's folders whose base is
// one of the named bases.
std::vector<std::string> gameClassesOfNamedBases()
{
    const std::regex declaration(R"(class\s+(\w+)\s*(?:final\s*)?:\s*public\s+(?:[\w:]*::)?(\w+))");
    const std::set<std::string> bases(std::begin(NAMED_BASES), std::end(NAMED_BASES));
    std::vector<std::string> classes;
    const std::filesystem::path root = std::filesystem::path(QUARN_SOURCE_DIR) / "apps/pebblewick";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.path().extension() != ".h")
            continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        const std::string source = text.str();
        for (std::sregex_iterator match(source.begin(), source.end(), declaration), end; match != end; ++match)
            if (bases.count((*match)[2]))
                classes.push_back((*match)[1]);
    }
    return classes;
}

bool registeredUnderName(const std::string& className)
{
    for (Type* type : TypeRegistry::getNamespaceTypes("quarn::pebblewick")) {
        const std::string& name = type->name();
        if (type->isRegistered() && name.size() >= className.size() + 2 &&
            name.compare(name.size() - className.size() - 2, std::string::npos, "::" + className) == 0)
            return true;
    }
    return false;
}

TEST(StaticTablesTest, EveryGameClassOfANamedBaseIsRegistered)
{
    const std::vector<std::string> classes = gameClassesOfNamedBases();
    EXPECT_GT(classes.size(), 40u) << "the headers were found";
    for (const std::string& name : classes) {
        if (!MADE_IN_CODE.count(name)) {
            EXPECT_TRUE(registeredUnderName(name)) << name << " is linked but not registered";
        }
    }
}

TEST(StaticTablesTest, TheEntityListTypeIsAModifiableContainer)
{
    Type* list = TypeRegistry::instance().getTypeByName("quarn::pebblewick::WorldModel::EntityRefList");
    ASSERT_NE(list, nullptr);
    const quarn::reflect::ContainerAnnotation* container = list->annotationSet().containerAnnotation();
    ASSERT_NE(container, nullptr);
    EXPECT_NE(container->elementCounter(), nullptr);
    EXPECT_NE(container->elementIterator(), nullptr);
    EXPECT_NE(container->elementAdder(), nullptr);
    EXPECT_NE(container->elementRemover(), nullptr);
    EXPECT_NE(container->elementGetter(), nullptr);
    EXPECT_FALSE(container->isReadOnly());
    Type* world = TypeRegistry::instance().getTypeByName("quarn::pebblewick::WorldModel");
    ASSERT_NE(world, nullptr);
    const quarn::reflect::Property* entities = world->findOwnProperty("entities");
    ASSERT_NE(entities, nullptr);
    const Type* type = entities->type()->referencedType() ? entities->type()->referencedType() : entities->type();
    EXPECT_EQ(type->name(), "quarn::pebblewick::WorldModel::EntityRefList");
}

// The face tables: rows, tiles and speeds, and what they make of time.
TEST(StaticTablesTest, FaceTablesHoldTheExpressionsTiles)
{
    using quarn::pebblewick::facetiles::EYE_TABLE;
    using quarn::pebblewick::facetiles::MOUTH_TABLE;
    struct Row
    {
        const char* name;
        int first, end;
        float speed;
    };
    const Row eyes[] = {{"normal", 4, 5, 1},    {"blink", 4, 7, 20}, {"tired", 7, 8, 1},  {"happy", 0, 1, 1},
                        {"fear", 0, 1, 1},      {"suspicious", 1, 2, 1}, {"terror", 2, 3, 1}, {"mad", 3, 4, 1}};
    const Row mouth[] = {{"normal", 4, 5, 1},     {"tired", 7, 8, 1},      {"happy", 0, 1, 1},
                         {"suspicious", 1, 2, 1}, {"fear", 2, 3, 1},       {"terror", 2, 3, 1},
                         {"mad", 3, 4, 1},        {"talk", 8, 16, 10},     {"phonem_e", 8, 9, 10},
                         {"phonem_r", 9, 10, 10}, {"phonem_s", 10, 11, 10}, {"phonem_h", 11, 12, 10},
                         {"phonem_f", 12, 13, 10}, {"phonem_n", 13, 14, 10}, {"phonem_a", 14, 15, 10},
                         {"phonem_ov", 15, 16, 10}};
    auto check = [](const auto& table, const auto& expected) {
        ASSERT_EQ(std::size(table), std::size(expected));
        for (std::size_t i = 0; i < std::size(table); ++i) {
            EXPECT_STREQ(table[i].name, expected[i].name) << i;
            EXPECT_EQ(table[i].first, expected[i].first) << expected[i].name;
            EXPECT_EQ(table[i].end, expected[i].end) << expected[i].name;
            EXPECT_EQ(table[i].speed, expected[i].speed) << expected[i].name;
        }
    };
    check(EYE_TABLE, eyes);
    check(MOUTH_TABLE, mouth);
    const auto& blink = EYE_TABLE[1];
    EXPECT_FLOAT_EQ((blink.end - blink.first) / blink.speed, 0.15f);
}

// A fixed seed reaches every generator of the game, so a recorded play
// draws the same numbers again.
TEST(StaticTablesTest, TheGamesGeneratorsStartFromTheEnginesSeed)
{
    quarn::startup::RandomSeeds::setFixedSeed(20261218);
    quarn::math::Random* generators[] = {
        &quarn::pebblewick::contactHandlerRandom(), &quarn::pebblewick::performatorRandom(),
        &quarn::pebblewick::stoneBoxRandom(),       &quarn::pebblewick::actorAnimationRandom(),
        &quarn::pebblewick::groundSampleRandom(),   &quarn::pebblewick::kickRandom(),
        &quarn::pebblewick::vegetationRandom(),     &quarn::pebblewick::cutRandom(),
        &quarn::pebblewick::toolRandom(),           &quarn::pebblewick::effectsRandom(),
        &quarn::pebblewick::creatureRandom()};
    for (quarn::math::Random* generator : generators)
        EXPECT_EQ(generator->getState(), 20261218u);
    EXPECT_EQ(quarn::pebblewick::scenarioSeed(), 20261218u);
    quarn::startup::RandomSeeds::clearFixedSeed();
}

} // namespace
