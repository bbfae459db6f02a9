/*
 * Checks the path of a log statement: a prefix is built from file, line and level, the text is
 * gathered in a buffer, and a flush hands it to the sinks registered for that level. A recording
 * sink keeps each delivery as a separate piece, so tests can see how the text was split as well as
 * what it said. The logger is one shared instance, so sinks and verbosity changed by a test have
 * to be put back. The last tests cover logging after shutdown and the indenting of lines.
 */
#include "quarn/core/indentlines.h"
#include "quarn/core/logger.h"
#include "quarn/core/logstreambuffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using quarn::core::Logger;
using quarn::core::LogStreamBuffer;

// Keeps every piece of text delivered to it.
class RecordingSink : public std::streambuf
{
public:
    std::vector<std::string> m_pieces;
    int m_syncs = 0;

    std::string text() const
    {
        std::string all;
        for (const auto& piece : m_pieces)
            all += piece;
        return all;
    }

protected:
    // One call makes one piece, so the number and sizes of the pieces show how the logger cut up
    // the text.
    std::streamsize xsputn(const char* text, std::streamsize count) override
    {
        m_pieces.emplace_back(text, static_cast<std::size_t>(count));
        return count;
    }
    // Characters that arrive singly become pieces of their own, and the end-of-file value is not
    // stored as text.
    int_type overflow(int_type c) override
    {
        if (!traits_type::eq_int_type(c, traits_type::eof()))
            m_pieces.emplace_back(1, traits_type::to_char_type(c));
        return c;
    }
    int sync() override
    {
        ++m_syncs;
        return 0;
    }
};

// Counts rather than asks for presence, since one list can hold the same sink several times.
int countOf(Logger& logger, const std::streambuf* sink, int level)
{
    const auto& list = logger.getBuffer().getSinks(level);
    return static_cast<int>(std::count(list.begin(), list.end(), sink));
}

// A capturing sink on levels 1 to 4 and the verbosity restored afterwards.
class LoggerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_savedVerbosity = logger().getVerbosity();
        logger().addSink(Logger::ALL_LEVELS, &m_sink);
    }
    void TearDown() override
    {
        // The sink is a member of the fixture, so it must leave the shared logger before it is
        // destroyed. ALL_LEVELS does not include LOG_TRACE, which one test adds and which
        // therefore needs its own removal.
        logger().removeSink(&m_sink, Logger::ALL_LEVELS);
        logger().removeSink(&m_sink, Logger::LOG_TRACE);
        logger().setVerbosity(m_savedVerbosity);
    }
    static Logger& logger() { return Logger::instance(); }

    RecordingSink m_sink;
    int m_savedVerbosity = Logger::LOG_INFO;
};

TEST(LoggerPrefix, BaseNameLineAndLevel)
{
    struct Case
    {
        const char* file;
        int line;
        int level;
        const char* prefix;
    } cases[] = {
        {"directory\\file.name.src", 12, Logger::LOG_ERROR, "[file.name:12:error] "},
        {"directory\\file.name.src", 12, Logger::LOG_INFO, "[file.name] "},
        {"quarn/core/logger.cpp", 7, Logger::LOG_WARNING, "[logger:7:warning] "},
        {"a\\b/c.d\\e.f", 3, Logger::LOG_DEBUG, "[e] "},
        {"a.dir/plain", 3, Logger::LOG_TRACE, "[plain] "},
        {"plain", 3, Logger::LOG_ERROR, "[plain:3:error] "},
    };
    // The base name starts after the last slash or backslash and ends before the last dot in what
    // remains, so "file.name.src" gives "file.name" and the dot in "a.dir/plain" cuts nothing.
    // Only errors and warnings show the line and the level.
    for (const auto& c : cases) {
        std::ostringstream out;
        Logger::writePrefix(out, c.file, c.line, c.level);
        EXPECT_EQ(c.prefix, out.str()) << c.file;
    }
}

TEST_F(LoggerTest, StatementsReachTheSinksOfTheirLevel)
{
    // Has to sit directly above the error statement, whose line appears in the prefix.
    int line = __LINE__ + 1;
    QUARN_LOG(LOG_ERROR) << "bad " << 42 << std::endl;
    QUARN_LOG(LOG_INFO) << "fine" << std::endl;
    QUARN_LOG(LOG_TRACE) << "too detailed" << std::endl;
    quarn::core::log(Logger::LOG_WARNING, nullptr, 10) << "no file" << std::endl;
    quarn::core::log(Logger::LOG_WARNING, "some/file.cpp", 0) << "no line" << std::endl;
    EXPECT_EQ("[logger_test:" + std::to_string(line) +
                  ":error] bad 42\n[logger_test] fine\nno file\nno line\n",
              m_sink.text());
    // Each flush delivers one text and syncs the sink.
    EXPECT_EQ(4u, m_sink.m_pieces.size());
    EXPECT_EQ(4, m_sink.m_syncs);

    logger().addSink(Logger::LOG_TRACE, &m_sink);
    QUARN_LOG(LOG_TRACE) << "now heard" << std::endl;
    EXPECT_EQ("[logger_test] now heard\n", m_sink.m_pieces.back());
}

TEST_F(LoggerTest, LongTextArrivesIn128BytePieces)
{
    std::string text(300, 'x');
    quarn::core::log(Logger::LOG_INFO, nullptr, 0) << text;
    // 300 characters fill two pieces of 128, and the remaining 44 wait in the buffer.
    ASSERT_EQ(2u, m_sink.m_pieces.size());
    // A separate call flushes the rest, so unflushed text outlives the statement that wrote it.
    quarn::core::log(Logger::LOG_INFO, nullptr, 0) << std::flush;
    ASSERT_EQ(3u, m_sink.m_pieces.size());
    EXPECT_EQ(128u, m_sink.m_pieces[0].size());
    EXPECT_EQ(128u, m_sink.m_pieces[1].size());
    EXPECT_EQ(44u, m_sink.m_pieces[2].size());
    EXPECT_EQ(text, m_sink.text());
}

TEST_F(LoggerTest, VerbosityAttachesTheConsole)
{
    std::streambuf* out = std::cout.rdbuf();
    std::streambuf* err = std::cerr.rdbuf();
    // Writes one pair of counts for each level from 1 to 5, stderr first and stdout second. "10 10
    // 01 00 00 " thus means that levels 1 and 2 go to stderr, level 3 to stdout, and the others to
    // neither.
    auto consoleLevels = [&] {
        std::string levels;
        for (int level = 1; level <= 5; ++level)
            levels += std::to_string(countOf(logger(), err, level)) +
                      std::to_string(countOf(logger(), out, level)) + " ";
        return levels;
    };
    logger().setVerbosity(Logger::LOG_INFO);
    EXPECT_EQ("10 10 01 00 00 ", consoleLevels());
    // The return value is the level that was set before, and setting the same level again must not
    // attach the console twice.
    EXPECT_EQ(Logger::LOG_INFO, logger().setVerbosity(Logger::LOG_INFO));
    EXPECT_EQ("10 10 01 00 00 ", consoleLevels());

    EXPECT_EQ(Logger::LOG_INFO, logger().setVerbosity(Logger::LOG_TRACE));
    EXPECT_EQ("10 10 01 01 01 ", consoleLevels());
    EXPECT_EQ(Logger::LOG_TRACE, logger().setVerbosity(Logger::LOG_QUIET));
    EXPECT_EQ("00 00 00 00 00 ", consoleLevels());
    EXPECT_EQ(Logger::LOG_QUIET, logger().setVerbosity(Logger::LOG_WARNING));
    EXPECT_EQ("10 10 00 00 00 ", consoleLevels());
    // A level outside 0 to 5 only detaches and is not stored.
    EXPECT_EQ(Logger::LOG_WARNING, logger().setVerbosity(9));
    EXPECT_EQ("00 00 00 00 00 ", consoleLevels());
    EXPECT_EQ(Logger::LOG_WARNING, logger().getVerbosity());
    // Setting the kept level again brings the console back.
    EXPECT_EQ(Logger::LOG_WARNING, logger().setVerbosity(Logger::LOG_WARNING));
    EXPECT_EQ("10 10 00 00 00 ", consoleLevels());
    logger().setVerbosity(Logger::LOG_QUIET);
}

TEST_F(LoggerTest, DefaultVerbosityWritesInfoToStdoutAndWarningsToStderr)
{
    logger().setVerbosity(Logger::LOG_INFO);
    // The capture redirects the file descriptors and leaves the stream buffers in place, so the
    // console sinks attached above remain the right ones.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    QUARN_LOG(LOG_INFO) << "info line" << std::endl;
    QUARN_LOG(LOG_WARNING) << "warning line" << std::endl;
    QUARN_LOG(LOG_DEBUG) << "debug line" << std::endl;
    std::string out = testing::internal::GetCapturedStdout();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ("[logger_test] info line\n", out);
    EXPECT_NE(std::string::npos, err.find(":warning] warning line\n"));
    EXPECT_EQ(std::string::npos, err.find("info line"));
    // The debug statement still reaches the recording sink, because verbosity governs only the
    // console.
    EXPECT_EQ(std::string::npos, (out + err).find("debug line"));
}

TEST_F(LoggerTest, AddedStreamsAttachOnceAndDetachWhenDestroyed)
{
    std::streambuf* buffer = nullptr;
    {
        std::ostringstream stream;
        buffer = stream.rdbuf();
        logger().addStream(stream);
        // Unlike addSink, addStream ignores a stream that is already attached.
        logger().addStream(stream);
        for (int level = 1; level <= 4; ++level)
            EXPECT_EQ(1, countOf(logger(), buffer, level)) << level;
        EXPECT_EQ(0, countOf(logger(), buffer, Logger::LOG_TRACE));
        QUARN_LOG(LOG_DEBUG) << "kept" << std::endl;
        QUARN_LOG(LOG_TRACE) << "not kept" << std::endl;
        EXPECT_EQ("[logger_test] kept\n", stream.str());
    }
    // The stream was never removed by hand; the logger has to drop its buffer when the stream is
    // destroyed, or the next statement would write into freed memory.
    EXPECT_FALSE(logger().getBuffer().hasSink(buffer));
    QUARN_LOG(LOG_INFO) << "after the stream is gone" << std::endl;
}

TEST_F(LoggerTest, SinkListsGrowAndRemovalTakesEveryOccurrence)
{
    RecordingSink extra;
    // Level 7 lies above the named levels, and its list is created on demand.
    logger().addSink(7, &extra);
    logger().addSink(7, &extra);
    logger().addSink(7, nullptr);
    EXPECT_EQ(2, countOf(logger(), &extra, 7));
    quarn::core::log(7, nullptr, 0) << "seven" << std::endl;
    // The sink was added twice, so it receives the statement twice; the null sink added nothing.
    EXPECT_EQ("seven\nseven\n", extra.text());
    // A single call removes both entries.
    logger().removeSink(&extra, 7);
    logger().removeSink(nullptr, 7);
    EXPECT_EQ(0, countOf(logger(), &extra, 7));
    EXPECT_FALSE(logger().getBuffer().hasSink(&extra));
}

TEST_F(LoggerTest, StatementsOfSeveralThreadsArriveWhole)
{
    constexpr int THREADS = 4;
    constexpr int STATEMENTS = 500;
    // Each statement ends with std::endl, so it is flushed as a whole. The recording sink has no
    // lock and depends on the logger to deliver one text at a time.
    auto writer = [](int id) {
        for (int i = 0; i < STATEMENTS; ++i)
            QUARN_LOG(LOG_DEBUG) << "thread " << id << " statement " << i << std::endl;
    };
    std::vector<std::thread> threads;
    for (int id = 1; id <= THREADS; ++id)
        threads.emplace_back(writer, id);
    // The main thread writes as number 0 alongside the others, which makes 5 * 500 = 2500
    // statements.
    writer(0);
    for (auto& thread : threads)
        thread.join();

    // Every statement is one piece of its own, whichever thread made it.
    std::vector<int> counts(THREADS + 1, 0);
    // The pieces are read only after the joins, when no writer is left.
    for (const auto& piece : m_sink.m_pieces) {
        int id = -1, index = -1;
        ASSERT_EQ(2, std::sscanf(piece.c_str(), "[logger_test] thread %d statement %d\n", &id, &index))
            << piece;
        ASSERT_TRUE(id >= 0 && id <= THREADS) << piece;
        // The index must equal the number of statements already seen from that thread, which
        // catches lost, repeated and reordered ones while leaving the mix of threads free.
        EXPECT_EQ(counts[id], index);
        ++counts[id];
    }
    for (int count : counts)
        EXPECT_EQ(STATEMENTS, count);
}

TEST(LoggerShutdown, LaterStatementsGoToStderrMarkedDefunct)
{
    // In this style the child process runs the test program afresh instead of going on from a
    // fork. The shutdown happens in that child, so the logger of the other tests keeps working.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            Logger::instance().shutdown();
            QUARN_LOG(LOG_WARNING) << "late" << std::endl;
            quarn::core::log(Logger::LOG_INFO, nullptr, 0) << "later" << std::endl;
            std::exit(Logger::isDefunct() ? 0 : 1);
        },
        testing::ExitedWithCode(0),
        "<logger defunct> \\[logger_test:[0-9]+:warning\\] late\n<logger defunct> later\n");
}

TEST(IndentLines, IndentsEveryLine)
{
    // The text after a final newline counts as one more line, so "a\nb\n" ends with an indented
    // empty line, while empty input gives no output. A last line without a newline gains one.
    struct Case
    {
        const char* in;
        const char* out;
    } cases[] = {{"a\nb\n", "  a\n  b\n  \n"}, {"a", "  a\n"}, {"", ""}, {"\n", "  \n  \n"}};
    for (const auto& c : cases) {
        std::istringstream in(c.in);
        std::ostringstream out;
        quarn::core::indentLines(in, out);
        EXPECT_EQ(c.out, out.str()) << c.in;
    }
}

} // namespace
