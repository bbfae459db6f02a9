#include "apps/pebblewick/model/activation.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

#include "apps/pebblewick/model/entity.h"

namespace quarn::pebblewick::activation {

using quarn::math::Vector;

namespace {

struct Record
{
    Entity* entity;
    Vector center;
    float radius;
    bool active;
    bool target;
    bool visited = false;
    bool hasNode;
};

float distance(const Vector& a, const Vector& b)
{
    const float x = a.x - b.x;
    const float y = a.y - b.y;
    const float z = a.z - b.z;
    return std::sqrt(x * x + y * y + z * z);
}

float sphereOf(Entity& entity, Vector& center)
{
    if (quarn::objects::Node* node = entity.getNode())
        return node->getBoundingSphere(center);
    center = Vector(0.0f, 0.0f, 0.0f);
    return 0.0f;
}

bool overlaps(const Record& a, const Record& b) { return distance(a.center, b.center) - a.radius - b.radius < 0.0f; }

// Records filed in every cell their sphere's box touches; spheres too large
// or too far out for the grid are compared with everything.
class Grid
{
public:
    explicit Grid(const std::vector<Record>& records) : m_records(records)
    {
        double sum = 0.0;
        for (const Record& record : records)
            sum += std::isfinite(record.radius) ? record.radius : 0.0;
        const double mean = records.empty() ? 0.0 : sum / double(records.size());
        m_cell = float(std::max(2.0 * mean, 1e-3));
        m_cells.reserve(records.size() * 2);
        for (int i = 0; i < int(records.size()); ++i) {
            int low[3];
            int high[3];
            if (!range(records[std::size_t(i)], low, high)) {
                m_large.push_back(i);
                continue;
            }
            for (int x = low[0]; x <= high[0]; ++x)
                for (int y = low[1]; y <= high[1]; ++y)
                    for (int z = low[2]; z <= high[2]; ++z)
                        m_cells[key(x, y, z)].push_back(i);
        }
    }

    // The records whose spheres overlap record i's, ascending.
    std::vector<int> neighbours(int i) const
    {
        std::vector<int> candidates;
        const Record& record = m_records[std::size_t(i)];
        int low[3];
        int high[3];
        if (!range(record, low, high)) {
            candidates.resize(m_records.size());
            for (int j = 0; j < int(m_records.size()); ++j)
                candidates[std::size_t(j)] = j;
        } else {
            for (int x = low[0]; x <= high[0]; ++x)
                for (int y = low[1]; y <= high[1]; ++y)
                    for (int z = low[2]; z <= high[2]; ++z) {
                        auto cell = m_cells.find(key(x, y, z));
                        if (cell != m_cells.end())
                            candidates.insert(candidates.end(), cell->second.begin(), cell->second.end());
                    }
            candidates.insert(candidates.end(), m_large.begin(), m_large.end());
            std::sort(candidates.begin(), candidates.end());
            candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
        }
        std::vector<int> result;
        for (int j : candidates)
            if (j != i && overlaps(record, m_records[std::size_t(j)]))
                result.push_back(j);
        return result;
    }

private:
    static constexpr int LIMIT = 1 << 20;
    static constexpr int MAX_SPAN = 4;

    bool range(const Record& record, int* low, int* high) const
    {
        const float values[3] = {record.center.x, record.center.y, record.center.z};
        for (int axis = 0; axis < 3; ++axis) {
            const float from = std::floor((values[axis] - record.radius) / m_cell);
            const float to = std::floor((values[axis] + record.radius) / m_cell);
            if (!(from > -float(LIMIT) && to < float(LIMIT)) || to - from > float(MAX_SPAN))
                return false;
            low[axis] = int(from);
            high[axis] = int(to);
        }
        return true;
    }

    static std::uint64_t key(int x, int y, int z)
    {
        const auto part = [](int v) { return std::uint64_t(std::uint32_t(v + LIMIT)) & 0x1FFFFFu; };
        return part(x) << 42 | part(y) << 21 | part(z);
    }

    const std::vector<Record>& m_records;
    float m_cell;
    std::unordered_map<std::uint64_t, std::vector<int>> m_cells;
    std::vector<int> m_large;
};

// The group search, depth first from one record in record order: true when
// any record reached from it (not the start itself) is active. Every record
// reached joins the group. A stack of its own, since piles can be deep.
bool search(std::vector<Record>& records, const Grid& grid, int start, std::vector<int>& group)
{
    Record& first = records[std::size_t(start)];
    if (first.visited)
        return false;
    first.visited = true;
    group.push_back(start);
    if (!first.hasNode)
        return false;

    struct Frame
    {
        int record;
        std::vector<int> next;
        std::size_t position = 0;
        bool result = false;
    };
    std::vector<Frame> stack;
    stack.push_back(Frame{start, grid.neighbours(start)});
    bool childResult = false;
    int child = -1;
    while (true) {
        Frame& frame = stack.back();
        if (child >= 0) {
            if (childResult || records[std::size_t(child)].active)
                frame.result = true;
            child = -1;
        }
        while (frame.position < frame.next.size() && records[std::size_t(frame.next[frame.position])].visited)
            ++frame.position;
        if (frame.position == frame.next.size()) {
            childResult = frame.result;
            child = frame.record;
            stack.pop_back();
            if (stack.empty())
                return childResult;
            continue;
        }
        const int j = frame.next[frame.position++];
        Record& reached = records[std::size_t(j)];
        reached.visited = true;
        group.push_back(j);
        if (!reached.hasNode) {
            // Its own search gives false without going further.
            if (reached.active)
                frame.result = true;
            continue;
        }
        stack.push_back(Frame{j, grid.neighbours(j)});
    }
}

} // namespace

void run(const std::vector<Entity*>& list, const Vector& point, float range)
{
    std::vector<Record> records;
    for (Entity* entity : list) {
        quarn::physics::Body* body = entity->getBody();
        if (!body)
            continue;
        Vector center;
        const float radius = sphereOf(*entity, center);
        if (entity->getBodyBehavior() == Entity::BO_DYNAMIC) {
            const bool near = distance(point, center) - (radius + range) < 0.0f;
            const bool active = near || body->linearVelocity().length() > 0.2f;
            records.push_back(Record{entity, center, radius, active, entity->isEnabled(), false,
                                     entity->getNode() != nullptr});
        } else if (entity->getBodyBehavior() == Entity::BO_NONE &&
                   entity->getActivationBehaviour() == Entity::AB_AUTOMATIC && entity->getNode()) {
            const float d = distance(point, center);
            const bool inside = d * d - (radius + range) * (radius + range) < 0.0f;
            if (inside != entity->isEnabled()) {
                if (inside)
                    entity->enable();
                else
                    entity->disable();
            }
        }
    }

    const Grid grid(records);
    std::vector<int> group;
    for (int i = 0; i < int(records.size()); ++i) {
        Record& record = records[std::size_t(i)];
        if (record.entity->getActivationBehaviour() != Entity::AB_AUTOMATIC || record.visited)
            continue;
        const bool near = distance(point, record.center) - (record.radius + range) < 0.0f;
        const bool moving = record.entity->getBody()->linearVelocity().length() > 1.0f;
        group.clear();
        const bool reached = search(records, grid, i, group);
        for (int member : group)
            records[std::size_t(member)].target = reached || near || moving;
    }

    for (Record& record : records) {
        if (!record.visited || record.entity->isEnabled() == record.target)
            continue;
        if (record.target)
            record.entity->enable();
        else
            record.entity->disable();
    }
}

} // namespace quarn::pebblewick::activation
