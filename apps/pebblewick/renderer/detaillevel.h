#pragma once

#include "quarn/core/refcounted.h"
#include "quarn/core/refptr.h"
#include "quarn/objects/node.h"

namespace quarn::pebblewick::renderer {

// One level of an LODNode: its content and the view depth below which it is
// drawn.
class DetailLevel : public quarn::core::RefCounted
{
public:
    // Without a node: a level read from a file gets its node from there, and
    // the node is already among its LODNode's children, so none is made for
    // it to hang there in its place.
    DetailLevel();
    // With a new empty node.
    explicit DetailLevel(float distance);
    ~DetailLevel() override;

    float getDistance() const { return m_distance; }
    void setDistance(float distance) { m_distance = distance; }
    quarn::objects::Node* getNode() const { return m_node.get(); }
    void setNode(quarn::objects::Node* node) { m_node = node; }

private:
    float m_distance = 0.0f;
    quarn::objects::NodeRefPtr m_node;
};

using DetailLevelRefPtr = quarn::core::RefPtr<DetailLevel>;

} // namespace quarn::pebblewick::renderer
