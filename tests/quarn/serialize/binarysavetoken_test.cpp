#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "quarn/serialize/binarysavetoken.h"
#include "quarn/serialize/serializer.h"
#include "tests/quarn/serialize/graph.h"
#include "tests/support/scratchdirectory.h"

namespace quarn::serializetest {
namespace {

using quarn::reflect::Value;
using namespace quarn::serialize;

using quarn::test::readFile;

// Saves on one thread share the memory they are collected in: a small file
// saved after a larger one must carry nothing of it, whichever token saves it.
TEST(BinarySaveTokenTest, SaveAfterALargerOneGivesOnlyItsOwnBytes)
{
    registerGraphTypes();
    NodeRefPtr big(new Node);
    big->m_name = std::string(100000, 'x');
    big->m_tags.assign(1000, 5);
    Leaf leaf;
    leaf.n = 7;
    const std::string expected = readFile(QUARN_TEST_DATA_DIR "/serialize/leaf.quarn");
    for (int round = 0; round < 2; ++round) {
        std::ostringstream large;
        BinarySaveToken first;
        Serializer::saveToStream(large, Value(big.get()), first);
        EXPECT_GT(large.str().size(), 100000u);
        std::ostringstream small;
        BinarySaveToken second;
        Serializer::saveToStream(small, Value(&leaf), second);
        EXPECT_EQ(small.str(), expected);
    }
}

} // namespace
} // namespace quarn::serializetest
