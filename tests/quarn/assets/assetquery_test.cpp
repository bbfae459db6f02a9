/*
 * Runs the size, name and path queries against descriptions built by hand, so no provider or file
 * takes part. Tables of mask, text and expected result drive the two wildcard queries, and a
 * failing row prints both of its strings. The name query is given only the last path component,
 * since describe() cuts it there.
 */
#include <gtest/gtest.h>

#include "quarn/assets/assetquery.h"

namespace quarn::assets::test {

namespace {

AssetDescription describe(const std::string& path, std::uint32_t size = 0)
{
    AssetDescription description;
    description.setPath(path);
    description.setName(path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1));
    description.setFilesize(size);
    return description;
}

} // namespace

TEST(AssetQuery, SizesBetweenBothEndsIncluded)
{
    // Without bounds the range takes in every 32-bit size, from zero to the largest value.
    FilesizeAssetQuery defaults;
    EXPECT_TRUE(defaults.match(describe("a", 0)));
    EXPECT_TRUE(defaults.match(describe("a", 0xFFFFFFFFu)));

    FilesizeAssetQuery exactly;
    exactly.setMinimumFilesize(10);
    exactly.setMaximumFilesize(10);
    EXPECT_FALSE(exactly.match(describe("a", 9)));
    EXPECT_TRUE(exactly.match(describe("a", 10)));
    EXPECT_FALSE(exactly.match(describe("a", 11)));
    EXPECT_TRUE(MatchAllAssetQuery().match(describe("")));
}

TEST(AssetQuery, NameMasks)
{
    // A mask has to cover the whole name: "a*b*c" fails on "aXbYcd" because of the d left over. A
    // star may stand for nothing, so "*" fits the empty name, while an empty mask fits nothing
    // else.
    const struct
    {
        const char* mask;
        const char* name;
        bool matches;
    } cases[] = {
        {"", "", true},          {"", "a", false},          {"*.tga", "logo.tga", true},
        {"l?go.*", "logo.tga", true}, {"Logo.tga", "logo.tga", false}, {"*", "", true},
        {"a*b*c", "aXbYc", true}, {"a*b*c", "aXbYcd", false}, {"*a", "bbb", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.matches, WildcardNameAssetQuery(c.mask).match(describe(c.name))) << c.mask << " " << c.name;
}

TEST(AssetQuery, PathMasksMatchWholePathsOrTrailingComponents)
{
    // A match may start only at the beginning or right after a slash, which is why "a/b/logo.tga"
    // passes and "a/mylogo.tga" fails. The empty mask fits "dir/" because nothing follows its last
    // slash.
    const struct
    {
        const char* mask;
        const char* path;
        bool matches;
    } cases[] = {
        {"logo.tga", "logo.tga", true},
        {"logo.tga", "textures/logo.tga", true},
        {"logo.tga", "a/b/logo.tga", true},
        {"logo.tga", "mylogo.tga", false},
        {"logo.tga", "a/mylogo.tga", false},
        {"sky/*.dds", "assets/sky/front.dds", true},
        {"sky/*.dds", "assets/sky/front.png", false},
        {"", "dir/", true},
        {"", "dir", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.matches, WildcardPathAssetQuery(c.mask).match(describe(c.path))) << c.mask << " " << c.path;
}

TEST(AssetQuery, LongPathsAgainstManyStarsStayLinear)
{
    // A backtracking matcher needs exponential time for this pair.
    std::string path(20000, 'a');
    std::string mask;
    for (int i = 0; i < 20; ++i)
        mask += "*a";
    // The path holds no b, so the mask cannot match, however its stars are spread.
    mask += "b";
    EXPECT_FALSE(WildcardPathAssetQuery(mask).match(describe(path)));
}

} // namespace quarn::assets::test
