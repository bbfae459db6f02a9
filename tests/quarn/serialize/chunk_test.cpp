/*
 * Checks how a chunk's attributes convert between text and numbers, and what looking up an absent
 * name gives.
 */
#include <gtest/gtest.h>

#include "quarn/serialize/chunk.h"

namespace quarn::serialize {
namespace {

TEST(ChunkTest, AttributeValues)
{
    // The text form is signed, so an unsigned value with all 32 bits set reads as -1.
    EXPECT_EQ(Chunk::Attribute("a", 4294967295u).stringValue(), "-1");
    EXPECT_EQ(Chunk::Attribute("a", std::string("12abc")).intValue(), 12);
    EXPECT_EQ(Chunk::Attribute("a", std::string("  -7")).intValue(), -7);
    EXPECT_EQ(Chunk::Attribute("a", std::string("x1")).intValue(), 0);
    Chunk chunk("value");
    chunk.attributes.emplace_back("id", 3u);
    EXPECT_EQ(chunk.getAttribute("id"), "3");
    EXPECT_EQ(chunk.getAttribute("type"), "");
    EXPECT_EQ(chunk.findAttribute("type"), nullptr);
}

} // namespace
} // namespace quarn::serialize
