#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace quarn::ai::astar {

// One search state: f is the estimated total cost, g the cost so far.
template <typename NodeT, typename CostT>
struct SearchRecord
{
    NodeT node;
    CostT f;
    CostT g;
    SearchRecord* parent;
};

// Hands records out in order from zero-filled blocks of 64; all of them live
// until the pool goes.
template <typename Record>
class NodePool
{
public:
    static constexpr std::size_t BLOCK_SIZE = 64;

    Record* allocate()
    {
        if (m_used == BLOCK_SIZE || m_blocks.empty()) {
            m_blocks.push_back(std::make_unique<Record[]>(BLOCK_SIZE));
            m_used = 0;
        }
        return &m_blocks.back()[m_used++];
    }

private:
    std::vector<std::unique_ptr<Record[]>> m_blocks;
    std::size_t m_used = 0;
};

// The latest record stored for each node id.
template <typename Record>
using VisitedBucketContainer = std::vector<Record*>;

// A* over a graph the interface describes:
//   std::size_t nodeCount(); std::size_t id(NodeT);
//   void forEachNeighbour(NodeT, callback(NodeT)); CostT cost(NodeT, NodeT);
//   CostT heuristic(NodeT) (to the goal).
// No node is ever closed: a node reached again at a lower f is pushed again
// and may be expanded more than once.
template <typename NodeT, typename CostT, typename SearchInterface>
class AStar
{
public:
    using Record = SearchRecord<NodeT, CostT>;
    static constexpr std::size_t OPEN_RESERVE = 16384;

    explicit AStar(SearchInterface& search) : m_search(search) {}
    virtual ~AStar() = default;

    // The path from start to goal in order, or empty when there is none.
    std::vector<NodeT> run(NodeT start, NodeT goal)
    {
        m_visited.assign(m_search.nodeCount(), nullptr);
        m_open.clear();
        m_open.reserve(OPEN_RESERVE);
        push(makeRecord(start, CostT(0), CostT(0), nullptr));
        while (!m_open.empty()) {
            std::pop_heap(m_open.begin(), m_open.end(), later);
            Record* current = m_open.back();
            m_open.pop_back();
            m_visited[m_search.id(current->node)] = current;
            if (current->node == goal)
                return buildPath(current, start);
            m_search.forEachNeighbour(current->node, [&](NodeT neighbour) {
                const std::size_t id = m_search.id(neighbour);
                if (id >= m_visited.size())
                    return;
                const CostT g = current->g + m_search.cost(current->node, neighbour);
                const CostT f = g + m_search.heuristic(neighbour);
                Record*& seen = m_visited[id];
                if (!seen || f < seen->f) {
                    seen = makeRecord(neighbour, f, g, current);
                    push(seen);
                }
            });
        }
        return {};
    }

private:
    // The heap's "comes later" order: by f, then by address, so that of two
    // records with equal f the one handed out first is popped first.
    static bool later(const Record* a, const Record* b)
    {
        if (a->f != b->f)
            return a->f > b->f;
        return std::less<const Record*>()(b, a);
    }

    Record* makeRecord(NodeT node, CostT f, CostT g, Record* parent)
    {
        Record* record = m_pool.allocate();
        *record = Record{node, f, g, parent};
        return record;
    }

    void push(Record* record)
    {
        m_open.push_back(record);
        std::push_heap(m_open.begin(), m_open.end(), later);
    }

    static std::vector<NodeT> buildPath(Record* goal, NodeT start)
    {
        std::vector<NodeT> path;
        for (Record* r = goal; r; r = r->parent) {
            path.push_back(r->node);
            if (r->node == start)
                break;
        }
        return {path.rbegin(), path.rend()};
    }

    SearchInterface& m_search;
    NodePool<Record> m_pool;
    std::vector<Record*> m_open;
    VisitedBucketContainer<Record> m_visited;
};

} // namespace quarn::ai::astar
