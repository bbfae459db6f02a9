/*
 * Checks identifiers, named statistics entries, the delivery of their values to listeners and the
 * recorder that keeps a window of samples. A value set on an entry reaches its listeners through
 * record(), at once or, with delivery deferred, by the time flush() returns. Journal turns those
 * calls into text lines, and journals that share one vector show the order in which they were
 * called. The frame test works on the process-wide Statistics, because the Pacemaker calls are
 * static and take no other; the other tests build a local one.
 */
#include "quarn/core/exception.h"
#include "quarn/core/isvalidid.h"
#include "quarn/core/pacemaker.h"
#include "quarn/core/stats/statistics.h"
#include "quarn/core/stats/statrecorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using quarn::core::Stat;
using quarn::core::Statistics;
using quarn::core::StatRecorder;
using quarn::core::StatValue;

// Records what it is told, tagged with its own name.
struct Journal : quarn::core::StatListener
{
    Journal(std::string name, std::vector<std::string>& lines) : m_name(std::move(name)), m_lines(lines) {}
    void beginFrame() override { m_lines.push_back(m_name + ":begin"); }
    // std::to_string prints a double with six decimals, so a step of 0.5 gives "a:end 0.500000".
    void endFrame(double step) override { m_lines.push_back(m_name + ":end " + std::to_string(step)); }
    void record(const StatValue& value, Stat& stat) override
    {
        // The cast drops the fraction, so 60.0f is written as "60" and the expected lines stay
        // short.
        m_lines.push_back(m_name + ":" + stat.getDisplayName() + "=" + std::to_string(int(value.value)));
    }
    std::string m_name;
    // A reference, so that several journals can write into one vector; it has to exist for as long
    // as the journals get calls.
    std::vector<std::string>& m_lines;
};

TEST(IsValidID, LetterThenLettersOrDigitsUpToTwelve)
{
    struct Case
    {
        // The length limit is tested on both sides: "abcdefghijkl" has 12 letters and passes, one
        // letter more fails.
        const char* text;
        bool valid;
    } cases[] = {{"bullet", true},         {"a1", true},    {"abcdefghijkl", true},
                 {"abcdefghijklm", false}, {"1abc", false}, {"", false},
                 {nullptr, false},         {"a-b", false},  {"Z", true}};
    for (const Case& c : cases)
        EXPECT_EQ(c.valid, quarn::core::isValidID(c.text)) << (c.text ? c.text : "(null)");
}

TEST(Statistics, EntriesAreMadeOnceAndNamedGroupDotName)
{
    Statistics statistics;
    EXPECT_EQ(nullptr, statistics.findStat("bullet", "bodies"));
    // Shows that the findStat() above only looked and left no entry behind.
    EXPECT_TRUE(statistics.getStats().empty());
    Stat& bodies = statistics.getStat("bullet", "bodies");
    // The addresses are compared, so the other spelling must lead to the same object and not to an
    // equal one.
    EXPECT_EQ(&bodies, &statistics.getStat("Bullet", "BODIES"));
    EXPECT_EQ(&bodies, statistics.findStat("bullet", "bodies"));
    EXPECT_EQ("bullet.bodies", bodies.getDisplayName());
    EXPECT_EQ(0.0f, bodies.getValue());
    statistics.getStat("bullet", "abcdefghijkl");
    // Three requests but two entries, since the second request differed from the first just in
    // case.
    EXPECT_EQ(2u, statistics.getStats().size());
}

TEST(Statistics, InvalidNamesAssertAndMakeNothing)
{
    Statistics statistics;
    EXPECT_THROW(statistics.getStat("1bullet", "bodies"), quarn::core::Exception);
    EXPECT_THROW(statistics.getStat("bullet", "abcdefghijklm"), quarn::core::Exception);
    EXPECT_TRUE(statistics.getStats().empty());
    try {
        statistics.getStat("bullet", "a b");
        ADD_FAILURE() << "no assertion";
    } catch (const quarn::core::Exception& e) {
        // The message must quote the failed condition as source text, so renaming the checked
        // parameter breaks this test.
        EXPECT_NE(std::string::npos, std::string(e.what()).find("isValidID(statName)"));
    }
}

TEST(Statistics, ListenersHearValuesInOrderOrOnFlushWhenDeferred)
{
    Statistics statistics;
    std::vector<std::string> lines;
    Stat& fps = statistics.getStat("render", "fps");
    fps.addListener(new Journal("a", lines));
    fps.addListener(new Journal("b", lines));
    // A null listener must leave no trace: the expected lines still hold one for "a" and one for
    // "b" per value.
    fps.addListener(nullptr);
    fps.setValue(60);
    EXPECT_EQ((std::vector<std::string>{"a:render.fps=60", "b:render.fps=60"}), lines);

    lines.clear();
    statistics.setDeferred(true);
    fps.setValue(30);
    fps.setValue(45);
    EXPECT_TRUE(lines.empty());
    // The entry itself shows the newest value although no listener has heard of it yet.
    EXPECT_EQ(45.0f, fps.getValue());
    statistics.setDeferred(false);
    statistics.flush();
    // Both waiting values arrive, not just the latest: 30 goes to both listeners before 45 goes to
    // either.
    EXPECT_EQ((std::vector<std::string>{"a:render.fps=30", "b:render.fps=30", "a:render.fps=45",
                                        "b:render.fps=45"}),
              lines);
    EXPECT_EQ(0u, fps.getPendingCount());
}

TEST(Statistics, FrameBracketsReachEveryListenerInKeyOrder)
{
    Statistics& statistics = Statistics::instance();
    std::vector<std::string> lines;
    // "b" sorts after "a" whatever the order of the requests.
    statistics.getStat("testb", "x").addListener(new Journal("b", lines));
    statistics.getStat("testa", "x").addListener(new Journal("a", lines));
    quarn::logic::Pacemaker::beginFrame();
    quarn::logic::Pacemaker::endFrame(0.5);
    EXPECT_EQ((std::vector<std::string>{"a:begin", "b:begin", "a:end 0.500000", "b:end 0.500000"}), lines);
    EXPECT_DOUBLE_EQ(0.5, quarn::logic::Pacemaker::instance().getDeltaTime());
}

TEST(StatRecorder, WindowSumAndTheForgetfulMaximum)
{
    Statistics statistics;
    Stat& stat = statistics.getStat("test", "window");
    StatRecorder* recorder = new StatRecorder;
    stat.addListener(recorder);
    recorder->setWindowSize(3);
    std::vector<float> samples;
    for (float v : {5.0f, 9.0f, 2.0f, 1.0f})
        stat.setValue(v);
    // Asking for more samples than the window holds gives what is there: the 5 has dropped out,
    // and 9, 2, 1 come back oldest first.
    recorder->getLastSamples(samples, 10);
    EXPECT_EQ((std::vector<float>{9, 2, 1}), samples);
    EXPECT_EQ(12.0f, recorder->getSum());
    EXPECT_EQ(9.0f, recorder->getMaximum());

    stat.setValue(4); // compared before the 9 left
    recorder->getLastSamples(samples, 3);
    EXPECT_EQ((std::vector<float>{2, 1, 4}), samples);
    EXPECT_EQ(7.0f, recorder->getSum());
    // The 4 does not beat the 9, which then leaves the window, and the maximum starts again from 0
    // although 4 is still held. That is why the 3 set next becomes the maximum.
    EXPECT_EQ(0.0f, recorder->getMaximum());
    stat.setValue(3);
    EXPECT_EQ(3.0f, recorder->getMaximum());

    recorder->getLastSamples(samples, 2);
    EXPECT_EQ((std::vector<float>{4, 3}), samples);
}

TEST(StatRecorder, UnlimitedWindowKeepsEverySample)
{
    // No entry gets this recorder as a listener, so the RefPtr holds it and record() is called
    // directly.
    quarn::core::RefPtr<StatRecorder> recorder(new StatRecorder);
    Statistics statistics;
    Stat& stat = statistics.getStat("test", "all");
    for (int i = 0; i < 50; ++i)
        recorder->record(StatValue{float(i)}, stat);
    // The 99 must be gone afterwards, which shows that the call replaces the vector's content.
    std::vector<float> samples{99};
    recorder->getLastSamples(samples, 1000);
    EXPECT_EQ(50u, samples.size());
    EXPECT_EQ(0.0f, samples.front());
    // 0 + 1 + ... + 49 = 49 * 50 / 2 = 1225, a whole number that a float holds exactly.
    EXPECT_EQ(1225.0f, recorder->getSum());
}

} // namespace
