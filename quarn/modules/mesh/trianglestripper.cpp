/*
 * Links triangles across shared edges, orders them in a heap by neighbour count, and grows strips
 * starting from the smallest count. From the top triangle, possible strips are simulated against
 * the cache, the best is built, and the neighbours of its triangles become the next candidates.
 * Building marks triangles as taken and lowers their neighbours' counts, which reorders the heap.
 * The strip call empties the heap the constructor filled, so a second call would find nothing to
 * start from.
 */
#include "quarn/modules/mesh/trianglestripper.h"

#include <algorithm>
#include <tuple>

namespace quarn::mesh {

// First in, first out: an index already present is entered again at the front, not moved, so even
// a hit pushes the oldest entry out.
void TriangleStripper::Cache::push(std::uint32_t index, bool count)
{
    if (count && std::find(entries.begin(), entries.end(), index) != entries.end())
        ++hits;
    std::copy_backward(entries.begin(), entries.end() - 1, entries.end());
    entries[0] = index;
}

TriangleStripper::TriangleStripper(const std::vector<std::uint32_t>& indices)
{
    // One or two indices after the last whole triangle are ignored.
    const std::size_t count = indices.size() / 3;
    m_nodes.resize(count);
    struct Edge
    {
        std::uint32_t a, b, triangle;
    };
    std::vector<Edge> edges;
    edges.reserve(count * 3);
    for (std::size_t i = 0; i < count; ++i) {
        m_nodes[i].corners = {indices[3 * i], indices[3 * i + 1], indices[3 * i + 2]};
        for (int k = 0; k < 3; ++k)
            edges.push_back({m_nodes[i].corners[k], m_nodes[i].corners[(k + 1) % 3], std::uint32_t(i)});
    }
    // The triangle number is not compared, so a search with triangle 0 finds every triangle on
    // that directed edge. With the stable sort these come in number order, which fixes the order
    // of neighbours and so which one a strip takes first.
    const auto less = [](const Edge& x, const Edge& y) { return std::tie(x.a, x.b) < std::tie(y.a, y.b); };
    std::stable_sort(edges.begin(), edges.end(), less);
    for (Node& node : m_nodes) {
        const auto& c = node.corners;
        // Neighbours share an edge the other way round: the same winding.
        for (const auto& [a, b] : {std::pair{c[1], c[0]}, std::pair{c[2], c[1]}, std::pair{c[0], c[2]}}) {
            const auto range = std::equal_range(edges.begin(), edges.end(), Edge{a, b, 0}, less);
            for (auto it = range.first; it != range.second; ++it)
                node.neighbours.push_back(it->triangle);
        }
    }
    m_heapPosition.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        m_heap.emplace_back(std::uint32_t(m_nodes[i].neighbours.size()), std::uint32_t(i));
        // Must be set before heapAdjust, whose swaps keep the positions current from here on.
        m_heapPosition[i] = i;
        heapAdjust(i);
    }
    // Triangles without neighbours cannot start a strip; they stay untaken and go to the leftover
    // list.
    while (!m_heap.empty() && m_heap.front().first == 0)
        heapPop();
}

void TriangleStripper::heapSwap(std::size_t a, std::size_t b)
{
    std::swap(m_heap[a], m_heap[b]);
    m_heapPosition[m_heap[a].second] = a;
    m_heapPosition[m_heap[b].second] = b;
}

// Restores heap order after the count at p changed in either direction: it first climbs past
// larger parents, then sinks past children that are smaller or equal.
void TriangleStripper::heapAdjust(std::size_t p)
{
    while (p > 0 && m_heap[(p - 1) / 2].first > m_heap[p].first) {
        heapSwap(p, (p - 1) / 2);
        p = (p - 1) / 2;
    }
    for (std::size_t child = 2 * p + 1; child < m_heap.size(); child = 2 * p + 1) {
        if (child + 1 < m_heap.size() && m_heap[child].first > m_heap[child + 1].first)
            ++child;
        if (m_heap[child].first > m_heap[p].first)
            break;
        heapSwap(p, child);
        p = child;
    }
}

// Needs a heap that is not empty. The swap leaves the removed triangle's position equal to the new
// size, which is how inHeap knows it is gone.
void TriangleStripper::heapPop()
{
    heapSwap(0, m_heap.size() - 1);
    m_heap.pop_back();
    if (!m_heap.empty())
        heapAdjust(0);
}

void TriangleStripper::heapErase(std::uint32_t triangle)
{
    const std::size_t p = m_heapPosition[triangle];
    const std::size_t last = m_heap.size() - 1;
    heapSwap(p, last);
    m_heap.pop_back();
    // The entry moved into p may come from another branch and need to go up or down. When p was
    // the last slot, nothing is left there to adjust.
    if (p != last)
        heapAdjust(p);
}

std::array<std::uint32_t, 3> TriangleStripper::inOrder(const Node& node, Order order)
{
    const auto& c = node.corners;
    switch (order) {
    case ORDER_BCA: return {c[1], c[2], c[0]};
    case ORDER_CAB: return {c[2], c[0], c[1]};
    default: return c;
    }
}

// Looks for a free neighbour holding the edge from e2 to e1, the reverse of the current one. With
// (0,1,2) in order ABC, e1 is 1 and e2 is 2; neighbour (2,1,3) matches its first edge, adds 3 and
// continues as BCA, that is (1,3,2), giving the strip 0,1,2,3. The side to leave by alternates,
// hence clockwise. The outputs are set only when true is returned.
bool TriangleStripper::nextTriangle(const Node& node, Order order, bool clockwise, bool simulating,
                                    std::uint32_t& next, Order& nextOrder, std::uint32_t& added) const
{
    const auto ordered = inOrder(node, order);
    const std::uint32_t e1 = ordered[1], e2 = ordered[2];
    for (std::uint32_t n : node.neighbours) {
        const Node& other = m_nodes[n];
        if (other.taken || (simulating && other.stripId == m_stripId))
            continue;
        const auto& c = other.corners;
        if (e2 == c[0] && e1 == c[1])
            nextOrder = clockwise ? ORDER_ABC : ORDER_BCA, added = c[2];
        else if (e2 == c[1] && e1 == c[2])
            nextOrder = clockwise ? ORDER_BCA : ORDER_CAB, added = c[0];
        else if (e2 == c[2] && e1 == c[0])
            nextOrder = clockwise ? ORDER_CAB : ORDER_ABC, added = c[1];
        else
            continue;
        next = n;
        return true;
    }
    return false;
}

TriangleStripper::Strip TriangleStripper::simulateStrip(std::uint32_t start, Order order)
{
    // A fresh number per simulation marks visited triangles without having to clear the marks of
    // earlier ones.
    ++m_stripId;
    m_nodes[start].stripId = m_stripId;
    for (std::uint32_t index : inOrder(m_nodes[start], order))
        m_cache.push(index, true);
    Strip strip{start, order, 1};
    std::uint32_t current = start;
    Order currentOrder = order;
    bool clockwise = false;
    // A strip of n triangles has n + 2 indices, so growth stops at 8 triangles, whose 10 indices
    // just fill the cache.
    while (strip.size + 2 < CACHE_SIZE) {
        std::uint32_t next, added;
        Order nextOrder;
        if (!nextTriangle(m_nodes[current], currentOrder, clockwise, true, next, nextOrder, added))
            break;
        m_cache.push(added, true);
        m_nodes[next].stripId = m_stripId;
        current = next;
        currentOrder = nextOrder;
        clockwise = !clockwise;
        ++strip.size;
    }
    return strip;
}

TriangleStripper::Strip TriangleStripper::findBestStrip()
{
    // Each simulation changes the cache, so it is put back after every trial. Real strips are
    // pushed uncounted, so the saved hits are 0 and each trial counts just its own.
    const Cache saved = m_cache;
    Strip best;
    std::uint32_t bestCount = 0, bestHits = 0;
    while (!m_candidates.empty()) {
        const std::uint32_t candidate = m_candidates.back();
        m_candidates.pop_back();
        // Candidates may be listed twice, or have been taken or lost their last free neighbour
        // since they were added.
        if (m_nodes[candidate].taken || !inHeap(candidate) || heapCount(candidate) == 0)
            continue;
        for (Order order : {ORDER_ABC, ORDER_BCA, ORDER_CAB}) {
            const Strip strip = simulateStrip(candidate, order);
            const std::uint32_t count = heapCount(candidate), hits = m_cache.hits;
            m_cache = saved;
            if (strip.size < MIN_STRIP_SIZE)
                continue;
            // More hits win whatever the length: 3 hits beat 2 even with a shorter strip. On equal
            // hits, a start with fewer free neighbours or a longer strip replaces the best.
            if (hits > bestHits ||
                (hits == bestHits && ((best.size != 0 && count < bestCount) || strip.size > best.size))) {
                best = strip;
                bestCount = count;
                bestHits = hits;
            }
        }
    }
    return best;
}

void TriangleStripper::markTaken(std::uint32_t triangle)
{
    Node& node = m_nodes[triangle];
    node.taken = true;
    if (inHeap(triangle))
        heapErase(triangle);
    for (std::uint32_t n : node.neighbours) {
        if (m_nodes[n].taken || !inHeap(n))
            continue;
        const std::size_t p = m_heapPosition[n];
        // A triangle listing itself as a neighbour was erased above.
        if (m_heap[p].first > 0)
            --m_heap[p].first;
        // This may move the entry away from p, so the count below is looked up afresh.
        heapAdjust(p);
        if (heapCount(n) > 0)
            m_candidates.push_back(n);
    }
}

void TriangleStripper::buildStrip(const Strip& strip, std::vector<PrimitiveGroup>& groups)
{
    PrimitiveGroup& group = groups.emplace_back();
    group.type = GROUP_TRIANGLE_STRIP;
    for (std::uint32_t index : inOrder(m_nodes[strip.start], strip.order)) {
        group.indices.push_back(index);
        m_cache.push(index, false);
    }
    // Taken before the walk goes on, so that the strip cannot turn back into its own start; the
    // simulation used stripId for this. Nothing is taken between simulation and building, so the
    // walk repeats the same choices.
    markTaken(strip.start);
    std::uint32_t current = strip.start;
    Order order = strip.order;
    bool clockwise = false;
    for (std::uint32_t k = 1; k < strip.size; ++k) {
        std::uint32_t next, added;
        Order nextOrder;
        if (!nextTriangle(m_nodes[current], order, clockwise, false, next, nextOrder, added))
            break;
        groups.back().indices.push_back(added);
        m_cache.push(added, false);
        markTaken(next);
        current = next;
        order = nextOrder;
        clockwise = !clockwise;
    }
}

void TriangleStripper::strip(std::vector<PrimitiveGroup>& groups)
{
    groups.clear();
    while (!m_heap.empty()) {
        const std::uint32_t top = m_heap.front().second;
        m_candidates.push_back(top);
        // findBestStrip uses up all candidates and buildStrip adds new ones, so this ends once no
        // strip of at least MIN_STRIP_SIZE is found.
        while (!m_candidates.empty()) {
            const Strip best = findBestStrip();
            if (best.size >= MIN_STRIP_SIZE)
                buildStrip(best, groups);
        }
        // If no strip took the top triangle, it is removed here, so each round shrinks the heap
        // and the loop ends.
        if (inHeap(top))
            heapErase(top);
        while (!m_heap.empty() && m_heap.front().first == 0)
            heapPop();
    }
    PrimitiveGroup leftover;
    for (const Node& node : m_nodes)
        if (!node.taken)
            leftover.indices.insert(leftover.indices.end(), node.corners.begin(), node.corners.end());
    if (!leftover.indices.empty())
        groups.push_back(std::move(leftover));
}

} // namespace quarn::mesh
