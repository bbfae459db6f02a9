/*
 * Checks a high score table through its two faces: the sorted entries and the text lines under its
 * root node. The tests set the row count first, because a new table has no rows, and then submit
 * scores; added rows start as "nobody" with 0. A score enters only if it beats the lowest row, and
 * changes to the table show up in the lines. A display with a fixed viewport is installed before
 * the table is created, since the lines are scaled by it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quarn/framework/highscore.h"
#include "quarn/graphics/display.h"
#include "quarn/graphics/nulldisplay.h"
#include "quarn/visuals/text.h"

namespace quarn::framework {
namespace {

// A plain copy of an entry's score and name, so whole tables can be written as lists and compared
// at once.
struct Row
{
    int score;
    std::string name;
};

class HighScoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto* display = new quarn::graphics::NullDisplay;
        quarn::graphics::Display::setInstance(display);
        display->setViewport(quarn::graphics::Viewport(0, 0, 800, 600));
        table = new HighScore;
    }
    void TearDown() override { quarn::graphics::Display::setInstance(nullptr); }

    // Reads the fixture's current table, so it follows when a test replaces it.
    std::vector<Row> rows() const
    {
        std::vector<Row> result;
        for (const HighScore::Entry& entry : table->getEntries())
            result.push_back({entry.score, entry.name});
        return result;
    }
    // The cast to a reference throws if a child's visual is not a text, which fails the test
    // instead of reading a wrong object.
    std::vector<std::u16string> lines() const
    {
        std::vector<std::u16string> result;
        for (const auto& child : table->getRoot()->getChildren())
            result.push_back(dynamic_cast<quarn::visuals::Text&>(*child->getVisual()).getText());
        return result;
    }

    HighScoreRefPtr table;
};

// Stands in Row's namespace so that the vector comparison finds it by argument-dependent lookup.
bool operator==(const Row& a, const Row& b)
{
    return a.score == b.score && a.name == b.name;
}

TEST_F(HighScoreTest, EmptyTableTakesNothingAndRanksNothing)
{
    table->submit(100, "a");
    EXPECT_TRUE(table->getEntries().empty());
    for (int score : {-5, 0, 1, 1000})
        EXPECT_EQ(table->getRank(score), 0) << score;
}

TEST_F(HighScoreTest, SubmissionsStaySortedWithLaterTiesBelow)
{
    struct Case
    {
        const char* label;
        std::vector<Row> submitted;
        std::vector<Row> expected;
    };
    // In the last case 3, 4 and 5 fill the table, 6 pushes out 3, and 1 is refused because it does
    // not beat the lowest row, 4.
    const std::vector<Case> cases = {
        {"sorted from the best", {{10, "a"}, {20, "b"}, {15, "c"}}, {{20, "b"}, {15, "c"}, {10, "a"}}},
        {"equal to the lowest is refused", {{5, "a"}, {0, "b"}}, {{5, "a"}, {0, "nobody"}, {0, "nobody"}}},
        {"later tie stands below",
         {{7, "first"}, {7, "second"}},
         {{7, "first"}, {7, "second"}, {0, "nobody"}}},
        {"full table drops the lowest",
         {{3, "a"}, {4, "b"}, {5, "c"}, {6, "d"}, {1, "e"}},
         {{6, "d"}, {5, "c"}, {4, "b"}}},
    };
    for (const Case& c : cases) {
        table = new HighScore;
        table->setEntryCount(3);
        for (const Row& row : c.submitted)
            table->submit(row.score, row.name);
        EXPECT_EQ(rows(), c.expected) << c.label;
    }
}

TEST_F(HighScoreTest, RankIsTheRowAScoreWouldTake)
{
    table->setEntryCount(3);
    table->submit(20, "a");
    table->submit(10, "b");
    // Rows: 20, 10, 0.
    const std::vector<std::pair<int, int>> cases = {{25, 1}, {20, 2}, {15, 2}, {10, 3},
                                                    {5, 3},  {0, 0},  {-1, 0}};
    for (auto [score, rank] : cases)
        EXPECT_EQ(table->getRank(score), rank) << score;
}

TEST_F(HighScoreTest, EntryCountResizesRowsAndRebuildsLines)
{
    table->setEntryCount(2);
    table->submit(20, "a");
    table->submit(10, "b");
    // Held, so that a new line cannot take the old one's address.
    const auto before = table->getRoot()->getChildren()[0];
    table->setEntryCount(4);
    EXPECT_EQ(rows(), (std::vector<Row>{{20, "a"}, {10, "b"}, {0, "nobody"}, {0, "nobody"}}));
    ASSERT_EQ(table->getRoot()->getChildren().size(), 4u);
    EXPECT_NE(table->getRoot()->getChildren()[0].get(), before.get());
    EXPECT_EQ(lines(), (std::vector<std::u16string>{u"a 20", u"b 10", u"nobody 0", u"nobody 0"}));

    // Shrinking drops rows from the bottom, so the best one stays.
    table->setEntryCount(1);
    EXPECT_EQ(rows(), (std::vector<Row>{{20, "a"}}));
    EXPECT_EQ(lines(), (std::vector<std::u16string>{u"a 20"}));
}

TEST_F(HighScoreTest, NegativeEntryCountEmptiesTheTable)
{
    table->setEntryCount(2);
    // A negative count is treated as 0, and the two existing lines go as well.
    table->setEntryCount(-1);
    EXPECT_EQ(table->getEntryCount(), 0);
    EXPECT_TRUE(table->getRoot()->getChildren().empty());
}

TEST_F(HighScoreTest, LinesShowTheirRowsAndRiseFromTheBest)
{
    table->setEntryCount(3);
    table->submit(20, "a");
    EXPECT_EQ(lines(), (std::vector<std::u16string>{u"a 20", u"nobody 0", u"nobody 0"}));
    const auto& children = table->getRoot()->getChildren();
    // A row is the font size in pixels times 1.1 for spacing, and a pixel is 2 / 600 high. Row i
    // sits i steps up, so the best row is the lowest on screen.
    const float step = 2.0f / 600.0f * static_cast<float>(table->getFont()->getSize()) * 1.1f;
    for (std::size_t i = 0; i < children.size(); ++i) {
        EXPECT_FLOAT_EQ(children[i]->getTranslation().y, step * static_cast<float>(i)) << i;
        EXPECT_FLOAT_EQ(children[i]->getScale().x, 2.0f / 800.0f);
        EXPECT_FLOAT_EQ(children[i]->getScale().y, 2.0f / 600.0f);
    }
}

TEST_F(HighScoreTest, CloneCopiesRowsAndSharesRootAndFont)
{
    table->setEntryCount(2);
    table->submit(5, "a");
    HighScoreRefPtr copy = table->clone();
    // The rows are the copy's own, so this submission must not appear in the original, while root
    // and font remain the same objects.
    copy->submit(9, "b");
    EXPECT_EQ(rows(), (std::vector<Row>{{5, "a"}, {0, "nobody"}}));
    EXPECT_EQ(copy->getRoot(), table->getRoot());
    EXPECT_EQ(copy->getFont(), table->getFont());
}

} // namespace
} // namespace quarn::framework
