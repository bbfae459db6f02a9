/*
 * Gives 20000 addresses under two type keys an id each and then asks for every pair again, so a
 * key lost, merged or renumbered while the table grows shows as a wrong id.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "quarn/serialize/identitytable.h"

namespace quarn::serializetest {
namespace {

using quarn::serialize::IdentityTable;

// No Type object exists at these addresses: the pointers serve as keys and must not be
// dereferenced.
const quarn::reflect::Type* typeAt(std::uintptr_t address)
{
    return reinterpret_cast<const quarn::reflect::Type*>(address);
}

// Ids survive the table's growth, and one address under two types is two
// objects, whatever the spacing of the addresses.
TEST(IdentityTableTest, EveryKeyKeepsItsOwnId)
{
    for (std::uintptr_t stride : {std::uintptr_t(16), std::uintptr_t(4096), std::uintptr_t(1) << 22}) {
        SCOPED_TRACE(stride);
        IdentityTable table;
        const int count = 20000;
        auto address = [&](int i) { return reinterpret_cast<const void*>(0x10000 + stride * i); };
        const quarn::reflect::Type* first = typeAt(0x1000);
        const quarn::reflect::Type* second = typeAt(0x2000);
        // Numbering starts at 1 because a new key is recognised by its id of 0; the caller stores
        // the real id through the returned reference.
        unsigned next = 1;
        for (int i = 0; i < count; ++i) {
            for (const quarn::reflect::Type* type : {first, second}) {
                unsigned& id = table.findOrAdd(address(i), type);
                ASSERT_EQ(id, 0u);
                id = next++;
            }
        }
        next = 1;
        for (int i = 0; i < count; ++i) {
            EXPECT_EQ(table.findOrAdd(address(i), first), next++);
            EXPECT_EQ(table.findOrAdd(address(i), second), next++);
        }
    }
}

} // namespace
} // namespace quarn::serializetest
