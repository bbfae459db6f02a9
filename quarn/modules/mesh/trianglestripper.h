#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace quarn::mesh {

// Turns an indexed triangle list into short strips chosen against a small
// simulated vertex cache, plus one list of the triangles no strip took.
// One stripper serves one strip call.
class TriangleStripper
{
public:
    enum GroupType : std::uint32_t { GROUP_TRIANGLES = 4, GROUP_TRIANGLE_STRIP = 5 };
    struct PrimitiveGroup
    {
        GroupType type = GROUP_TRIANGLES;
        std::vector<std::uint32_t> indices;
    };

    explicit TriangleStripper(const std::vector<std::uint32_t>& indices);
    void strip(std::vector<PrimitiveGroup>& groups);

private:
    enum Order { ORDER_ABC = 0, ORDER_BCA = 1, ORDER_CAB = 2 };
    static constexpr std::uint32_t CACHE_SIZE = 10;
    static constexpr std::uint32_t MIN_STRIP_SIZE = 2;

    struct Node
    {
        std::array<std::uint32_t, 3> corners;
        std::vector<std::uint32_t> neighbours;
        std::uint32_t stripId = 0;
        bool taken = false;
    };
    struct Strip
    {
        std::uint32_t start = 0;
        Order order = ORDER_ABC;
        std::uint32_t size = 0;
    };
    struct Cache
    {
        std::array<std::uint32_t, CACHE_SIZE> entries;
        std::uint32_t hits = 0;
        Cache() { entries.fill(0xffffffffu); }
        void push(std::uint32_t index, bool count);
    };

    // Binary heap of free-neighbour counts with the smallest on top.
    bool inHeap(std::uint32_t triangle) const { return m_heapPosition[triangle] < m_heap.size(); }
    void heapAdjust(std::size_t p);
    void heapSwap(std::size_t a, std::size_t b);
    void heapPop();
    void heapErase(std::uint32_t triangle);
    std::uint32_t heapCount(std::uint32_t triangle) const { return m_heap[m_heapPosition[triangle]].first; }

    Strip findBestStrip();
    Strip simulateStrip(std::uint32_t start, Order order);
    // The next triangle and the order it continues in; false when none.
    bool nextTriangle(const Node& node, Order order, bool clockwise, bool simulating, std::uint32_t& next,
                      Order& nextOrder, std::uint32_t& added) const;
    void buildStrip(const Strip& strip, std::vector<PrimitiveGroup>& groups);
    void markTaken(std::uint32_t triangle);
    static std::array<std::uint32_t, 3> inOrder(const Node& node, Order order);

    std::vector<Node> m_nodes;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> m_heap;
    std::vector<std::size_t> m_heapPosition;
    std::vector<std::uint32_t> m_candidates;
    Cache m_cache;
    std::uint32_t m_stripId = 0;
};

} // namespace quarn::mesh
