/*
 * Checks the rules behind the menu screens as plain calls with values in and values out: how far
 * the achievement grid scrolls, where a direction moves the focus, and how a record's figures are
 * written. The last test instead reads the icon's shader programs from the source tree and
 * translates them, to compare the parameters they ask for with a fixed list. The tests share no
 * state.
 */
#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "apps/pebblewick/menu/gainments.h"
#include "apps/pebblewick/menu/possessions.h"
#include "apps/pebblewick/menu/selectlevel.h"
#include "apps/pebblewick/pellix/items.h"
#include "quarn/modules/cg/cgtranslator.h"

namespace quarn::pebblewick {
namespace {

constexpr int UP = 0;
constexpr int DOWN = 1;
constexpr int LEFT = 2;
constexpr int RIGHT = 3;

TEST(GainmentsRulesTest, TheGridScrollsByTheRowsBeyondFive)
{
    const std::pair<int, int> cases[] = {{0, 0}, {28, 0}, {30, 1}, {35, 1}, {36, 2}, {42, 2}, {100, 10}};
    for (const auto& [achievements, rows] : cases)
        EXPECT_EQ(Gainments::largestScrollOffset(achievements), rows) << achievements;
}

TEST(GainmentsRulesTest, NavigationWrapsBetweenTheBackButtonAndTheGrid)
{
    // 30 achievements: the back button at 0, icons 1 to 30, the last row
    // holding 29 and 30.
    struct Case
    {
        int from;
        int direction;
        int to;
    };
    // Rows hold seven icons, so 12 goes up to 5 and 22 down to 29. Below 25 the slot would be 32,
    // past the last icon, so the focus lands on 30. The direction 9 is none of the four and leaves
    // the focus alone.
    const Case cases[] = {
        {0, UP, 30},    {0, LEFT, 30},   {0, DOWN, 7},    {0, RIGHT, 1},
        {29, DOWN, 0},  {30, DOWN, 0},   {30, RIGHT, 0},  {25, DOWN, 30},
        {22, DOWN, 29}, {3, UP, 0},      {1, LEFT, 0},    {12, UP, 5},
        {12, 9, 12},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Gainments::navigationTarget(c.from, c.direction, 31, 30), c.to)
            << c.from << " towards " << c.direction;
}

TEST(PossessionsRulesTest, NavigationWrapsBetweenTheBackButtonAndTheIcons)
{
    // Outside the episode: the back button and eight icons.
    const std::tuple<int, int, int> cases[] = {{0, UP, 8}, {0, LEFT, 8}, {8, DOWN, 0}, {8, RIGHT, 0},
                                               {7, RIGHT, 8}, {3, DOWN, 8}, {7, DOWN, 0}, {2, UP, 0}};
    // The targets fit rows of five: 3 goes down to 8, while 7 already stands in the last row and
    // wraps to 0.
    for (const auto& [from, direction, to] : cases)
        EXPECT_EQ(Possessions::navigationTarget(from, direction, 9), to) << from << " towards " << direction;
}

TEST(SelectLevelRulesTest, ScoreTextsOfARecord)
{
    EXPECT_EQ(SelectLevel::parCutsText(12, 10), "2 above 10");
    EXPECT_EQ(SelectLevel::parCutsText(7, 10), "3 below 10");
    EXPECT_EQ(SelectLevel::parCutsText(10, 10), "at par 10");
    EXPECT_EQ(SelectLevel::parCutsText(5, 0), "5 above 0");
    EXPECT_EQ(SelectLevel::parCutsText(INT_MAX, 10), "---");
    // 10 minus INT_MIN is 2147483658, more than an int holds, so the difference has to be taken in
    // a wider type.
    EXPECT_EQ(SelectLevel::parCutsText(INT_MIN, 10), "2147483658 below 10") << "no overflow";
    EXPECT_EQ(SelectLevel::outOfText(3, 5), "3 out of 5");
    EXPECT_EQ(SelectLevel::outOfText(0, 0), "0 out of 0");
    EXPECT_EQ(SelectLevel::deathsText(INT_MAX), "---");
    EXPECT_EQ(SelectLevel::deathsText(4), "4");
    // Part seconds are cut off, not rounded, or this would read 01:00.
    EXPECT_EQ(pellix::formatTime(59.9), "00:59");
    EXPECT_EQ(pellix::formatTime(65.0), "01:05");
    EXPECT_EQ(pellix::formatTime(6000.0), "100:00");
    EXPECT_EQ(pellix::formatTime(std::numeric_limits<double>::max()), "---");
}

std::string readShader(const std::string& file)
{
    std::ifstream in(std::string(QUARN_SOURCE_DIR) + "/assets/shaders/" + file);
    std::stringstream source;
    source << in.rdbuf();
    return source.str();
}

TEST(GainmentsRulesTest, TheIconProgramsTranslateWithWhatTheIconsBind)
{
    quarn::cg::CgTranslator translator;
    std::set<std::string> vertexParameters;
    for (const quarn::cg::UniformInfo& uniform :
         translator.translate(readShader(Gainments::VERTEX_PROGRAM), "main", quarn::cg::STAGE_VERTEX).uniforms)
        vertexParameters.insert(uniform.name);
    // Whole sets are compared, so a uniform added to the program fails here just as a missing one
    // does.
    EXPECT_EQ(vertexParameters, std::set<std::string>{"modelViewProjectionMatrix"});

    std::set<std::string> fragmentParameters;
    std::set<int> units;
    for (const quarn::cg::UniformInfo& uniform :
         translator.translate(readShader(Gainments::FRAGMENT_PROGRAM), "main", quarn::cg::STAGE_FRAGMENT).uniforms) {
        // Samplers carry a texture unit and are checked by that number; the other uniforms are
        // checked by name.
        if (uniform.textureUnit >= 0)
            units.insert(uniform.textureUnit);
        else
            fragmentParameters.insert(uniform.name);
    }
    EXPECT_EQ(fragmentParameters, std::set<std::string>{"locked"});
    EXPECT_EQ(units, (std::set<int>{0, 1})) << "the icon on unit 0, the lock on unit 1";
}

} // namespace
} // namespace quarn::pebblewick
