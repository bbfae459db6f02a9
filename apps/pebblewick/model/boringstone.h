#pragma once

#include "apps/pebblewick/model/item.h"

namespace quarn::pebblewick {

// A boring stone to collect, with a corona and a pick-up sound of its own.
// It starts no cutscene.
class BoringStone : public Item
{
public:
    static constexpr quarn::core::Identifier IDENTIFIER = entitytypes::BORINGSTONE;

    BoringStone();
    // The item's copy with the boring stone's handlers.
    BoringStone(const BoringStone& other);

    quarn::core::Identifier identifier() const override { return IDENTIFIER; }
    Entity* clone() const override { return new BoringStone(*this); }

private:
    void installHandlers();
};

using BoringStoneRefPtr = quarn::core::RefPtr<BoringStone>;

} // namespace quarn::pebblewick
