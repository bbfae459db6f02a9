/*
 * Builds small RIFF and FORM files as strings and checks how the parser walks them. Two helpers
 * write chunk sizes, little-endian for the RIFF files and big-endian for the FORM file. A handler
 * derived from the parser logs each chunk it is offered and steers the walk: whether to go into
 * the chunk, how many bytes to read, and whether to stop. The tests then compare that log, the
 * result of parse, or the type and text of the exception.
 */
#include "quarn/io/iffparser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "quarn/core/debug/stacktrace.h"
#include "quarn/io/binaryioexception.h"

namespace {

using quarn::io::IFFParser;

// Lowest byte first: 3 becomes 03 00 00 00. The braces build the string from a list of four chars,
// so zero bytes are kept instead of ending it.
std::string u32le(std::uint32_t v)
{
    return {char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF), char(v >> 24)};
}

std::string u32be(std::uint32_t v)
{
    return {char(v >> 24), char((v >> 16) & 0xFF), char((v >> 8) & 0xFF), char(v & 0xFF)};
}

// One call of the handler, with both ids already turned into text so that a failed comparison
// prints something readable.
struct Visit
{
    std::string id;
    std::uint32_t size;
    std::string parent;
};

// Copies the four bytes of the id in memory order, so the comparisons hold only while the parser
// keeps the tag bytes in file order. An id of 0, which the outermost chunk gets as its parent,
// becomes "0".
std::string tagText(std::uint32_t id) { return id ? std::string(reinterpret_cast<const char*>(&id), 4) : "0"; }

// Records every chunk; descends into the ids listed and reads as many bytes as asked.
class RecordingParser : public IFFParser
{
public:
    // In the order of the calls, a parent before its sub-chunks; the tests index into it by that
    // order.
    std::vector<Visit> visits;
    std::vector<std::string> descendInto;
    bool readBodies = false; // read each body with its padding byte, plus extraBytes
    std::size_t extraBytes = 0;

protected:
    bool handleChunk(std::istream& stream, std::uint32_t id, std::uint32_t size, std::uint32_t parentId,
                     bool& descend) override
    {
        visits.push_back({tagText(id), size, tagText(parentId)});
        // For the form itself, whose parent is 0, descend keeps the value the parser passed in and
        // nothing is read.
        if (parentId != 0) {
            descend = std::find(descendInto.begin(), descendInto.end(), tagText(id)) != descendInto.end();
            // size & 1 is the padding byte: a body of 3 reads 3 + 1 = 4 bytes, a body of 2 reads
            // just 2.
            std::size_t count = readBodies ? size + (size & 1) + extraBytes : 0;
            std::string sink(count, '\0');
            stream.read(sink.data(), static_cast<std::streamsize>(count));
        }
        return tagText(id) != "STOP";
    }
};

std::string riffWithOddChunk()
{
    // The body has 26 bytes: 4 for WAVE, 8 + 3 + 1 for "fmt " and 8 + 2 for data. The size field
    // of "fmt " says 3, so a walk that ignored the padding would look for data one byte too early.
    std::string body = "WAVE" + std::string("fmt ") + u32le(3) + "abc" + '\0' + "data" + u32le(2) + "xy";
    return "RIFF" + u32le(static_cast<std::uint32_t>(body.size())) + body;
}

TEST(IFFParser, RiffWalkSkipsPaddingOfOddChunks)
{
    RecordingParser parser;
    std::istringstream stream(riffWithOddChunk());
    ASSERT_TRUE(parser.parse(stream));
    ASSERT_EQ(3u, parser.visits.size());
    EXPECT_EQ("WAVE", parser.visits[0].id);
    // The 26 bytes of the body less the 4 of the form type.
    EXPECT_EQ(22u, parser.visits[0].size);
    EXPECT_EQ("0", parser.visits[0].parent);
    EXPECT_EQ("fmt ", parser.visits[1].id);
    EXPECT_EQ(3u, parser.visits[1].size);
    EXPECT_EQ("data", parser.visits[2].id);
    EXPECT_EQ("WAVE", parser.visits[2].parent);
}

TEST(IFFParser, FormWalkDescendsWithBigEndianSizes)
{
    // NAME takes 8 + 1 + 1 = 10 bytes, and the size of GRUP counts the padding too. TAIL shows
    // that the walk comes back to the outer level, with LWO2 as parent again.
    std::string inner = "NAME" + u32be(1) + "n" + '\0';
    std::string group = "GRUP" + u32be(static_cast<std::uint32_t>(inner.size())) + inner;
    std::string body = "LWO2" + group + "TAIL" + u32be(0);
    std::string file = "FORM" + u32be(static_cast<std::uint32_t>(body.size())) + body;
    RecordingParser parser;
    parser.descendInto = {"GRUP"};
    std::istringstream stream(file);
    ASSERT_TRUE(parser.parse(stream));
    ASSERT_EQ(4u, parser.visits.size());
    EXPECT_EQ("GRUP", parser.visits[1].id);
    EXPECT_EQ("NAME", parser.visits[2].id);
    EXPECT_EQ("GRUP", parser.visits[2].parent);
    EXPECT_EQ("TAIL", parser.visits[3].id);
    EXPECT_EQ("LWO2", parser.visits[3].parent);
}

TEST(IFFParser, RefusedHeadersAndStoppingHandlers)
{
    // Refused by the return value, before the handler sees a chunk: an unknown outer tag, a form
    // type of 0, and an outer size of 0, which has no room for the form type.
    for (const std::string& file : {std::string("JUNK") + u32le(8) + "WAVE", "FORM" + u32be(4) + u32le(0),
                                    "RIFF" + u32le(0) + "WAVE"}) {
        RecordingParser parser;
        std::istringstream stream(file);
        EXPECT_FALSE(parser.parse(stream));
        EXPECT_TRUE(parser.visits.empty());
    }
    // WAVE and STOP are logged, then the handler's false ends the walk, so "more" is not offered
    // and the count stays at 2.
    std::string body = "WAVE" + std::string("STOP") + u32le(0) + "more" + u32le(0);
    RecordingParser parser;
    std::istringstream stream("RIFF" + u32le(static_cast<std::uint32_t>(body.size())) + body);
    EXPECT_FALSE(parser.parse(stream));
    EXPECT_EQ(2u, parser.visits.size());
}

TEST(IFFParser, HandlerMayReadPaddingButNoMore)
{
    RecordingParser padding;
    padding.readBodies = true;
    std::istringstream first(riffWithOddChunk());
    EXPECT_TRUE(padding.parse(first));

    RecordingParser greedy;
    greedy.readBodies = true;
    // For "fmt " this reads 3 + 1 + 1 = 5 bytes. The fifth is the 'd' of the next tag, so the read
    // itself succeeds and only the parser can notice the overrun.
    greedy.extraBytes = 1;
    std::istringstream second(riffWithOddChunk());
    try {
        greedy.parse(second);
        FAIL() << "reading past the chunk went unnoticed";
    } catch (const quarn::io::IOException& error) {
        EXPECT_EQ("IFF parser read beyond end of chunk", error.getMessage());
    }
}

TEST(IFFParser, MalformedFilesAreContentErrors)
{
    // A child that claims more bytes than its parent holds.
    std::string inner = "NAME" + u32le(100) + "n";
    // GRUP holds 9 bytes, 8 of them the header of NAME, which leaves 1 for the 100 that NAME
    // claims.
    std::string group = "GRUP" + u32le(static_cast<std::uint32_t>(inner.size())) + inner + "AFTR" + u32le(0);
    std::string body = "TEST" + group;
    RecordingParser parser;
    parser.descendInto = {"GRUP"};
    std::istringstream stream("RIFF" + u32le(static_cast<std::uint32_t>(body.size())) + body);
    EXPECT_THROW(parser.parse(stream), quarn::io::ContentException);

    // Chunks nested deeper than the parser allows.
    std::string nested;
    // Built from the inside out: the innermost chunk has size 0 and each wrap adds 8, giving 0, 8,
    // 16 and so on. MAX_DEPTH + 2 levels pass the limit whether or not the form counts as one.
    for (int i = 0; i < IFFParser::MAX_DEPTH + 2; ++i)
        nested = "DEEP" + u32le(static_cast<std::uint32_t>(nested.size())) + nested;
    std::string deepBody = "TEST" + nested;
    RecordingParser deep;
    deep.descendInto = {"DEEP"};
    std::istringstream deepStream("RIFF" + u32le(static_cast<std::uint32_t>(deepBody.size())) + deepBody);
    EXPECT_THROW(deep.parse(deepStream), quarn::io::ContentException);

    // A chunk header cut short.
    std::string cut = "TEST" + std::string("da");
    RecordingParser truncated;
    // The outer size of 100 makes the walk expect another chunk, but only 2 bytes of its tag are
    // there.
    std::istringstream cutStream("RIFF" + u32le(100) + cut);
    EXPECT_THROW(truncated.parse(cutStream), quarn::io::FileReadException);
}

// A body cut short inside a form that claims more: seeking to the next chunk
// fails, and the failure names the walk of the sub-chunks.
TEST(IFFParser, FailedSeekToTheNextChunkNamesTheWalk)
{
    std::string body = "TEST" + std::string("data") + u32le(10) + "xy";
    // With readBodies off the handler leaves the stream at the start of the body, so the parser
    // has to seek 10 bytes on, 8 past the end. The 10 fit into the claimed 100, so no content
    // error comes first.
    RecordingParser parser;
    std::istringstream stream("RIFF" + u32le(100) + body);
    try {
        parser.parse(stream);
        ADD_FAILURE() << "no exception";
    } catch (const quarn::io::FileReadException& e) {
        EXPECT_EQ("quarn::io::IFFParser::parseSubChunks", e.getStackTrace()->getFrames().front().description);
        EXPECT_EQ("quarn/io/iffparser", e.getStackTrace()->getFrames().front().file);
    }
}

} // namespace
