#pragma once

#include <cstdint>

#include "apps/pebblewick/model/trigger.h"

namespace quarn::pebblewick {

// A hole in the ground the creature runs to, jumps into and comes out of.
// Its handler catches only a creature: the one that targets this hole starts
// its jump, and one that ends a jump under it comes out here.
class DottieHole : public Trigger
{
public:
    static constexpr quarn::core::Identifier IDENTIFIER{"dottiehole"};

    DottieHole() = default;
    // The trigger part and the number; the handler is made again when the
    // copy enters a world.
    DottieHole(const DottieHole& other);
    ~DottieHole() override;

    quarn::core::Identifier identifier() const override { return IDENTIFIER; }
    Entity* clone() const override { return new DottieHole(*this); }
    void addToWorld(LevelServices* stage) override;
    void removeFromWorld(LevelServices* stage) override;
    // Creatures have no body in the world, so the trigger pass never offers
    // them: the hole looks for them by their nodes before it runs.
    void processEntities() override;

    std::int32_t getDottieHoleId() const { return m_dottieHoleId; }
    void setDottieHoleId(std::int32_t id) { m_dottieHoleId = id; }
    // The enter handler while the hole is in a world; owned by the trigger's
    // list, which the hole never outlives.
    trigger::TriggerHandler* getHandler() const { return m_handler; }

private:
    void dropHandler();

    std::int32_t m_dottieHoleId = -1;
    trigger::TriggerHandler* m_handler = nullptr;
};

using DottieHoleRefPtr = quarn::core::RefPtr<DottieHole>;

} // namespace quarn::pebblewick
