#pragma once

#include <cstdint>
#include <vector>

#include "quarn/modules/bullet/profile/bulletprofilerecordset.h"

namespace quarn::bullet::profile {

// A hook the space calls after every simulation with its profile records.
class BulletProfiler
{
public:
    virtual ~BulletProfiler() = default;
    virtual void process(const BulletProfileRecordSet& set) = 0;
};

// Totals per collision object: consecutive records of one object form one
// result.
class BulletBodyProfiler : public BulletProfiler
{
public:
    struct Result
    {
        const btCollisionObject* object = nullptr;
        std::uint64_t time = 0;
        std::uint32_t count = 0;
    };

    void process(const BulletProfileRecordSet& set) override;

    const std::vector<Result>& results() const { return m_results; }
    std::uint64_t totalTime() const { return m_totalTime; }
    std::uint32_t totalCount() const { return m_totalCount; }

private:
    std::vector<Result> m_results;
    std::uint64_t m_totalTime = 0;
    std::uint32_t m_totalCount = 0;
};

// The per-object totals gathered by simulation island. Islands once seen
// stay listed, with zero totals in a step that has none of their objects.
class BulletIslandProfiler : public BulletBodyProfiler
{
public:
    struct Island
    {
        int tag = 0;
        std::uint64_t time = 0;
        std::uint32_t count = 0;
        std::vector<const btCollisionObject*> objects;
    };

    void process(const BulletProfileRecordSet& set) override;

    const std::vector<Island>& islands() const { return m_islands; }

private:
    Island& islandOf(int tag);

    std::vector<Island> m_islands; // sorted by tag
};

} // namespace quarn::bullet::profile
