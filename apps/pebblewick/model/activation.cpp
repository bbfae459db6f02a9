#include "apps/pebblewick/model/activation.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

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
    bool visited;
    bool hasNode;
};

struct Frame
{
    int record;
    const int* next;
    const int* end;
    bool result;
};

using Range = std::pair<std::size_t, std::size_t>;

// Every buffer of a pass, kept from one frame to the next: a level's piles
// of stones would otherwise allocate (and fault in) megabytes each frame.
struct Workspace
{
    std::vector<Record> records;
    std::vector<float> radii;
    std::vector<std::pair<std::uint64_t, int>> filed;
    std::vector<int> large;
    // Occupied cells: an open-addressed table from a cell's key to its
    // range of filed, kept between passes so that nothing is allocated.
    struct Slot
    {
        std::uint64_t key;
        Range range;
    };
    std::vector<Slot> cells;
    std::vector<int> found;
    std::vector<int> everyone;
    std::vector<Range> ranges;
    std::vector<int> neighbours;
    std::vector<int> group;
    std::vector<Frame> stack;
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

// The test as written, distance - r1 - r2 < 0, decides; the squares only
// settle the clear cases first without a square root.
bool overlaps(const Record& a, const Record& b)
{
    const float x = a.center.x - b.center.x;
    const float y = a.center.y - b.center.y;
    const float z = a.center.z - b.center.z;
    const float squared = x * x + y * y + z * z;
    const float reach = a.radius + b.radius;
    if (reach >= 0.0f && std::isfinite(squared) && std::isfinite(reach)) {
        const float reachSquared = reach * reach;
        if (squared > reachSquared * 1.001f + 1e-30f)
            return false;
        if (squared < reachSquared * 0.999f)
            return true;
    }
    return std::sqrt(squared) - a.radius - b.radius < 0.0f;
}

constexpr int LIMIT = 1 << 20;
constexpr std::uint64_t EMPTY = ~std::uint64_t(0);

// The top bits of the product, where every bit of the key has an effect.
std::size_t slotOf(std::uint64_t key, int shift)
{
    return std::size_t((key * 0x9E3779B97F4A7C15ull) >> shift);
}

std::uint64_t cellKey(int x, int y, int z)
{
    const auto part = [](int v) { return std::uint64_t(std::uint32_t(v + LIMIT)) & 0x1FFFFFu; };
    return part(x) << 42 | part(y) << 21 | part(z);
}

// The pairs of overlapping records, found through a grid of cells as wide
// as the diameter of all but the largest tenth of the spheres: two such
// spheres that overlap lie in the same or neighbouring cells. The larger
// ones (and any too far out for the grid) are compared with every record.
// Each record's neighbours are kept in ascending order, as a search over
// every pair would meet them.
class Neighbourhood
{
public:
    explicit Neighbourhood(Workspace& work) : m_work(work)
    {
        const std::vector<Record>& records = work.records;
        const int count = int(records.size());
        m_cell = cellSize();
        work.filed.clear();
        work.large.clear();
        for (int i = 0; i < count; ++i) {
            const Record& record = records[std::size_t(i)];
            int cell[3];
            if (!(record.radius <= m_cell / 2.0f) || !cellOf(record.center, cell)) {
                work.large.push_back(i);
                continue;
            }
            work.filed.emplace_back(cellKey(cell[0], cell[1], cell[2]), i);
        }
        std::sort(work.filed.begin(), work.filed.end());
        std::size_t size = 16;
        m_shift = 60;
        while (size < work.filed.size() * 2) {
            size *= 2;
            --m_shift;
        }
        work.cells.assign(size, Workspace::Slot{EMPTY, Range(0, 0)});
        m_mask = size - 1;
        for (std::size_t at = 0; at < work.filed.size();) {
            const std::size_t end = cellEnd(at);
            std::size_t slot = slotOf(work.filed[at].first, m_shift);
            while (work.cells[slot].key != EMPTY)
                slot = (slot + 1) & m_mask;
            work.cells[slot] = Workspace::Slot{work.filed[at].first, Range(at, end)};
            at = end;
        }

        work.ranges.assign(records.size(), Range(0, 0));
        work.neighbours.clear();
        // Cell by cell: the records of one cell share their candidates.
        for (std::size_t at = 0; at < work.filed.size();) {
            const std::size_t end = cellEnd(at);
            int cell[3];
            cellOf(records[std::size_t(work.filed[at].second)].center, cell);
            work.found.clear();
            for (int x = -1; x <= 1; ++x)
                for (int y = -1; y <= 1; ++y)
                    for (int z = -1; z <= 1; ++z) {
                        const Range* range = find(cellKey(cell[0] + x, cell[1] + y, cell[2] + z));
                        if (!range)
                            continue;
                        for (std::size_t member = range->first; member < range->second; ++member)
                            work.found.push_back(work.filed[member].second);
                    }
            work.found.insert(work.found.end(), work.large.begin(), work.large.end());
            std::sort(work.found.begin(), work.found.end());
            for (std::size_t member = at; member < end; ++member)
                collect(work.filed[member].second, work.found);
            at = end;
        }
        if (!work.large.empty()) {
            work.everyone.resize(records.size());
            for (int j = 0; j < count; ++j)
                work.everyone[std::size_t(j)] = j;
            for (int i : work.large)
                collect(i, work.everyone);
        }
    }

    const int* begin(int i) const { return m_work.neighbours.data() + m_work.ranges[std::size_t(i)].first; }
    const int* end(int i) const { return m_work.neighbours.data() + m_work.ranges[std::size_t(i)].second; }

private:
    const Range* find(std::uint64_t key) const
    {
        for (std::size_t slot = slotOf(key, m_shift);; slot = (slot + 1) & m_mask) {
            const Workspace::Slot& entry = m_work.cells[slot];
            if (entry.key == key)
                return &entry.range;
            if (entry.key == EMPTY)
                return nullptr;
        }
    }

    std::size_t cellEnd(std::size_t at) const
    {
        std::size_t end = at;
        while (end < m_work.filed.size() && m_work.filed[end].first == m_work.filed[at].first)
            ++end;
        return end;
    }

    // Record i's neighbours among the candidates, which are ascending.
    void collect(int i, const std::vector<int>& candidates)
    {
        const Record& record = m_work.records[std::size_t(i)];
        const std::size_t first = m_work.neighbours.size();
        for (int j : candidates)
            if (j != i && overlaps(record, m_work.records[std::size_t(j)]))
                m_work.neighbours.push_back(j);
        m_work.ranges[std::size_t(i)] = Range(first, m_work.neighbours.size());
    }

    float cellSize()
    {
        std::vector<float>& radii = m_work.radii;
        radii.clear();
        for (const Record& record : m_work.records)
            if (std::isfinite(record.radius))
                radii.push_back(record.radius);
        if (radii.empty())
            return 1.0f;
        auto tenth = radii.begin() + std::ptrdiff_t((radii.size() - 1) * 9 / 10);
        std::nth_element(radii.begin(), tenth, radii.end());
        return std::max(2.0f * *tenth, 1e-3f);
    }

    bool cellOf(const Vector& center, int* cell) const
    {
        const float values[3] = {center.x, center.y, center.z};
        for (int axis = 0; axis < 3; ++axis) {
            const float at = std::floor(values[axis] / m_cell);
            if (!(at > -float(LIMIT - 2) && at < float(LIMIT - 2)))
                return false;
            cell[axis] = int(at);
        }
        return true;
    }

    Workspace& m_work;
    float m_cell = 1.0f;
    std::size_t m_mask = 0;
    int m_shift = 60;
};

// The group search, depth first from one record in record order: true when
// any record reached from it (not the start itself) is active. Every record
// reached joins the group. A stack of its own, since piles can be deep.
bool search(Workspace& work, const Neighbourhood& pairs, int start)
{
    std::vector<Record>& records = work.records;
    Record& first = records[std::size_t(start)];
    if (first.visited)
        return false;
    first.visited = true;
    work.group.push_back(start);
    if (!first.hasNode)
        return false;

    std::vector<Frame>& stack = work.stack;
    stack.clear();
    stack.push_back(Frame{start, pairs.begin(start), pairs.end(start), false});
    bool childResult = false;
    int child = -1;
    while (true) {
        Frame& frame = stack.back();
        if (child >= 0) {
            if (childResult || records[std::size_t(child)].active)
                frame.result = true;
            child = -1;
        }
        while (frame.next != frame.end && records[std::size_t(*frame.next)].visited)
            ++frame.next;
        if (frame.next == frame.end) {
            childResult = frame.result;
            child = frame.record;
            stack.pop_back();
            if (stack.empty())
                return childResult;
            continue;
        }
        const int j = *frame.next++;
        Record& reached = records[std::size_t(j)];
        reached.visited = true;
        work.group.push_back(j);
        if (!reached.hasNode) {
            // Its own search gives false without going further.
            if (reached.active)
                frame.result = true;
            continue;
        }
        stack.push_back(Frame{j, pairs.begin(j), pairs.end(j), false});
    }
}

} // namespace

void run(const std::vector<Entity*>& list, const Vector& point, float range)
{
    // The world model runs on the main thread only; one workspace serves it.
    static thread_local Workspace work;
    std::vector<Record>& records = work.records;
    records.clear();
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

    const Neighbourhood pairs(work);
    for (int i = 0; i < int(records.size()); ++i) {
        Record& record = records[std::size_t(i)];
        if (record.entity->getActivationBehaviour() != Entity::AB_AUTOMATIC || record.visited)
            continue;
        const bool near = distance(point, record.center) - (record.radius + range) < 0.0f;
        const bool moving = record.entity->getBody()->linearVelocity().length() > 1.0f;
        work.group.clear();
        const bool reached = search(work, pairs, i);
        for (int member : work.group)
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
    // No entity pointer outlives the pass.
    records.clear();
}

} // namespace quarn::pebblewick::activation
