#pragma once

#include <cstdint>
#include <string>
#include <vector>

class btCollisionObject;

namespace quarn::bullet {
class BulletSpace;
}

namespace quarn::bullet::profile {

class BulletProfiler;

// The cost of one collision object during one simulation, as a back end
// measures it.
struct BulletProfileRecord
{
    const btCollisionObject* object = nullptr; // the key, not owned
    std::string label;
    std::string detail;
    std::uint64_t time = 0; // ticks
    std::uint32_t count = 0;
};

// What a space hands its profilers after every simulation.
struct BulletProfileRecordSet
{
    BulletSpace* space = nullptr;
    std::vector<BulletProfileRecord> records;
    std::vector<BulletProfiler*> profilers; // not owned

    // Drops the records of nothing counted, then runs every profiler in
    // registration order.
    void process();
    void reset();
};

} // namespace quarn::bullet::profile
