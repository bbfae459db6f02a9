#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace quarn::reflect {
class Type;
}

namespace quarn::serialize {

// The ids of saved objects by address and type: one flat block probed
// linearly, so a save of many objects allocates nothing per object.
class IdentityTable
{
public:
    // The id stored for the key, or a new slot holding 0 for the caller to fill.
    unsigned& findOrAdd(const void* address, const quarn::reflect::Type* type)
    {
        if (2 * (m_count + 1) > m_slots.size())
            grow();
        std::size_t at = indexOf(address, type);
        for (;;) {
            Slot& slot = m_slots[at];
            if (slot.id == 0) {
                slot.address = address;
                slot.type = type;
                ++m_count;
                return slot.id;
            }
            if (slot.address == address && slot.type == type)
                return slot.id;
            at = (at + 1) & (m_slots.size() - 1);
        }
    }

private:
    struct Slot
    {
        const void* address = nullptr;
        const quarn::reflect::Type* type = nullptr;
        // 0 marks an empty slot: ids start at 1.
        unsigned id = 0;
    };

    // Objects made one after another lie near each other and are often saved
    // in that order: the address's own bits keep them in neighbouring slots,
    // and the higher bits folded in spread out strides that are powers of two.
    std::size_t indexOf(const void* address, const quarn::reflect::Type* type) const
    {
        const int bits = std::countr_zero(m_slots.size());
        std::uint64_t key = (reinterpret_cast<std::uintptr_t>(address) >> 4) +
                            (reinterpret_cast<std::uintptr_t>(type) >> 4) * 0x9E3779B97F4A7C15ull;
        key ^= key >> bits;
        if (2 * bits < 64)
            key ^= key >> (2 * bits);
        return static_cast<std::size_t>(key) & (m_slots.size() - 1);
    }

    void grow()
    {
        std::vector<Slot> old(m_slots.empty() ? 64 : 2 * m_slots.size());
        old.swap(m_slots);
        for (const Slot& slot : old) {
            if (slot.id == 0)
                continue;
            std::size_t at = indexOf(slot.address, slot.type);
            while (m_slots[at].id != 0)
                at = (at + 1) & (m_slots.size() - 1);
            m_slots[at] = slot;
        }
    }

    std::vector<Slot> m_slots;
    std::size_t m_count = 0;
};

} // namespace quarn::serialize
