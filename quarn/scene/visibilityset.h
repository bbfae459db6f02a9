#pragma once

#include <vector>

namespace quarn::objects {
class Node;
}

namespace quarn::scene {

// The drawable nodes a culling walk met, split into visible and invisible.
// Nodes are not held: the scene keeps them alive. A node may appear twice.
class VisibilitySet
{
public:
    using NodeList = std::vector<quarn::objects::Node*>;

    void addVisible(quarn::objects::Node* node)
    {
        m_visible.push_back(node);
        m_all.push_back(node);
    }
    void addInvisible(quarn::objects::Node* node)
    {
        m_invisible.push_back(node);
        m_all.push_back(node);
    }
    // Keeps the lists' storage, so refilling every frame rarely allocates.
    void clear()
    {
        m_all.clear();
        m_visible.clear();
        m_invisible.clear();
    }

    const NodeList& all() const { return m_all; }
    const NodeList& visible() const { return m_visible; }
    const NodeList& invisible() const { return m_invisible; }

private:
    NodeList m_all;
    NodeList m_visible;
    NodeList m_invisible;
};

} // namespace quarn::scene
