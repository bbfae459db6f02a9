#include "apps/pebblewick/model/activation.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "apps/pebblewick/model/entity.h"

namespace quarn::pebblewick::activation {

using quarn::math::Vector;

namespace {

// What the passes need of an entity, read once: the later passes and the
// neighbour search then touch this array only, not the entities.
struct Record
{
    Entity* entity;
    float x, y, z;
    float radius;
    bool active;
    bool target;
    bool visited;
    bool hasNode;
    bool automatic;
    bool moving;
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
    std::vector<std::pair<std::uint64_t, int>> spare;
    std::vector<int> large;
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
    const float x = a.x - b.x;
    const float y = a.y - b.y;
    const float z = a.z - b.z;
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

std::uint64_t cellKey(int x, int y, int z)
{
    const auto part = [](int v) { return std::uint64_t(std::uint32_t(v + LIMIT)) & 0x1FFFFFu; };
    return part(x) << 42 | part(y) << 21 | part(z);
}

// Sorts by key, records of one cell in ascending order (as filed), in
// linear time: a stable sort by each byte of the keys, lowest first,
// skipping the bytes that are the same in every key.
void sortByKey(std::vector<std::pair<std::uint64_t, int>>& filed, std::vector<std::pair<std::uint64_t, int>>& spare)
{
    if (filed.empty())
        return;
    std::uint64_t varying = 0;
    for (const auto& entry : filed)
        varying |= entry.first ^ filed.front().first;
    spare.resize(filed.size());
    for (int shift = 0; shift < 64; shift += 8) {
        if (((varying >> shift) & 0xFFu) == 0)
            continue;
        std::size_t starts[257] = {};
        for (const auto& entry : filed)
            ++starts[((entry.first >> shift) & 0xFFu) + 1];
        for (int digit = 0; digit < 256; ++digit)
            starts[digit + 1] += starts[digit];
        for (const auto& entry : filed)
            spare[starts[(entry.first >> shift) & 0xFFu]++] = entry;
        filed.swap(spare);
    }
}

// Cells lie well inside the 21 bits of each part, so a neighbour's key is
// the cell's key plus a fixed offset: these are the offsets of the rows
// (x - 1 to x + 1, y - 1 to y + 1) through the cell's own z.
constexpr std::uint64_t row(int x, int y)
{
    return (std::uint64_t(std::int64_t(x)) << 42) + (std::uint64_t(std::int64_t(y)) << 21);
}
constexpr std::uint64_t ROWS[9] = {row(-1, -1), row(-1, 0), row(-1, 1), row(0, -1), row(0, 0),
                                   row(0, 1),   row(1, -1), row(1, 0),  row(1, 1)};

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
            if (!(record.radius <= m_cell / 2.0f) || !cellOf(record, cell)) {
                work.large.push_back(i);
                continue;
            }
            work.filed.emplace_back(cellKey(cell[0], cell[1], cell[2]), i);
        }
        sortByKey(work.filed, work.spare);

        work.ranges.assign(records.size(), Range(0, 0));
        work.neighbours.clear();
        // Cell by cell in key order: the records of one cell share their
        // candidates. The three cells of a neighbouring row (z - 1 to z + 1)
        // are one run of keys in filed, and as the cells ascend so does
        // every row's run, so one cursor per row walks filed once.
        std::size_t cursors[9] = {};
        for (std::size_t at = 0; at < work.filed.size();) {
            const std::size_t end = cellEnd(at);
            const std::uint64_t key = work.filed[at].first;
            work.found.clear();
            for (int r = 0; r < 9; ++r) {
                const std::uint64_t low = key + ROWS[r] - 1;
                const std::uint64_t high = key + ROWS[r] + 1;
                std::size_t& cursor = cursors[r];
                while (cursor < work.filed.size() && work.filed[cursor].first < low)
                    ++cursor;
                for (std::size_t member = cursor;
                     member < work.filed.size() && work.filed[member].first <= high; ++member)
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

    bool cellOf(const Record& record, int* cell) const
    {
        const float values[3] = {record.x, record.y, record.z};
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

// The first cache lines of an object, where the fields read here lie.
void prefetchLines(const void* object, int lines)
{
    for (int line = 0; line < lines; ++line)
        __builtin_prefetch(static_cast<const char*>(object) + 64 * line);
}

} // namespace

void run(const std::vector<Entity*>& list, const Vector& point, float range)
{
    // The world model runs on the main thread only; one workspace serves it.
    static thread_local Workspace work;
    std::vector<Record>& records = work.records;
    records.clear();
    // A level's entities, nodes and bodies lie all over the heap: each entity
    // is fetched a little ahead, and its node and body once it has arrived.
    constexpr std::size_t AHEAD = 8;
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (i + 2 * AHEAD < count)
            prefetchLines(list[i + 2 * AHEAD], 4);
        if (i + AHEAD < count) {
            const Entity* later = list[i + AHEAD];
            if (const quarn::objects::Node* node = later->getNode())
                prefetchLines(node, 3);
            if (const quarn::physics::Body* body = later->getBody())
                __builtin_prefetch(body);
        }
        Entity* entity = list[i];
        quarn::physics::Body* body = entity->getBody();
        if (!body)
            continue;
        Vector center;
        const float radius = sphereOf(*entity, center);
        if (entity->getBodyBehavior() == Entity::BO_DYNAMIC) {
            const bool near = distance(point, center) - (radius + range) < 0.0f;
            const float speed = body->linearVelocity().length();
            const bool active = near || speed > 0.2f;
            records.push_back(Record{entity, center.x, center.y, center.z, radius, active, entity->isEnabled(),
                                     false, entity->getNode() != nullptr,
                                     entity->getActivationBehaviour() == Entity::AB_AUTOMATIC, speed > 1.0f});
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
        if (!record.automatic || record.visited)
            continue;
        const bool near = distance(point, Vector(record.x, record.y, record.z)) - (record.radius + range) < 0.0f;
        const bool moving = record.moving;
        work.group.clear();
        const bool reached = search(work, pairs, i);
        for (int member : work.group)
            records[std::size_t(member)].target = reached || near || moving;
    }

    for (std::size_t i = 0; i < records.size(); ++i) {
        if (i + AHEAD < records.size() && records[i + AHEAD].visited)
            prefetchLines(records[i + AHEAD].entity, 4);
        Record& record = records[i];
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
