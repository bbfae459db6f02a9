#include <gtest/gtest.h>

#include "quarn/reflect/type.h"
#include "quarn/reflect/typeregistry.h"

namespace quarn::lib3dsreflectors::test {
namespace {

TEST(Lib3dsRegistrationTest, StripModifiersAreTopologyModifiersFoundByName)
{
    auto& registry = quarn::reflect::TypeRegistry::instance();
    quarn::reflect::Type* base = registry.getTypeByName("quarn::visuals::TopologyModifier");
    ASSERT_NE(base, nullptr);
    for (const char* name :
         {"quarn::lib3ds::NvTriStripModifier", "quarn::lib3ds::StriperModifier", "quarn::lib3ds::TriStripperModifier"}) {
        ASSERT_NE(registry.getTypeByName(name), nullptr) << name;
        EXPECT_TRUE(registry.getTypeByName(name)->isDerivedFrom(base)) << name;
    }
}

} // namespace
} // namespace quarn::lib3dsreflectors::test
