/*
 * Reduces the records of a simulation to totals per object, and from those to totals per island.
 * The record set filters itself before it runs its profilers, and the island profiler lets the
 * body profiler fill the results it then groups. Totals start from zero on each pass.
 */
#include "quarn/modules/bullet/profile/bulletprofiler.h"

#include <algorithm>

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

namespace quarn::bullet::profile {

// Entries keep their object and labels; one still at zero count is erased by the next process().
void BulletProfileRecordSet::reset()
{
    for (BulletProfileRecord& record : records) {
        record.time = 0;
        record.count = 0;
    }
}

void BulletProfileRecordSet::process()
{
    std::erase_if(records, [](const BulletProfileRecord& record) { return record.count == 0; });
    for (BulletProfiler* profiler : profilers)
        profiler->process(*this);
}

void BulletBodyProfiler::process(const BulletProfileRecordSet& set)
{
    m_results.clear();
    m_totalTime = 0;
    m_totalCount = 0;
    for (const BulletProfileRecord& record : set.records) {
        // Only the last result is compared, so records A, A, B, A give three results, not two.
        if (m_results.empty() || m_results.back().object != record.object)
            m_results.push_back(Result{record.object, 0, 0});
        m_results.back().time += record.time;
        m_results.back().count += record.count;
        m_totalTime += record.time;
        m_totalCount += record.count;
    }
}

// The returned reference holds only until the next new tag is inserted.
BulletIslandProfiler::Island& BulletIslandProfiler::islandOf(int tag)
{
    auto byTag = [](const Island& island, int wanted) { return island.tag < wanted; };
    auto found = std::lower_bound(m_islands.begin(), m_islands.end(), tag, byTag);
    if (found != m_islands.end() && found->tag == tag)
        return *found;
    m_islands.push_back(Island{tag, 0, 0, {}});
    std::stable_sort(m_islands.begin(), m_islands.end(),
                     [](const Island& a, const Island& b) { return a.tag < b.tag; });
    // Sorting moved the new island, so it is searched again: 3 added to 1, 4 ends up in the
    // middle.
    return *std::lower_bound(m_islands.begin(), m_islands.end(), tag, byTag);
}

void BulletIslandProfiler::process(const BulletProfileRecordSet& set)
{
    BulletBodyProfiler::process(set);
    for (Island& island : m_islands) {
        island.time = 0;
        island.count = 0;
        island.objects.clear();
    }
    for (const Result& result : results()) {
        // Records without an object share tag -1 with objects Bullet has put in no island.
        Island& island = islandOf(result.object ? result.object->getIslandTag() : -1);
        island.objects.push_back(result.object);
        island.time += result.time;
        island.count += result.count;
    }
}

} // namespace quarn::bullet::profile
