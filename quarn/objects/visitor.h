#pragma once

#include "quarn/core/refcounted.h"
#include "quarn/core/refptr.h"

namespace quarn::objects {

class Node;
class Light;
class Camera;

// Walks a scene graph: every node is handed over with its visibility code
// (0 outside, 1 inside, 2 partly inside). Lights and cameras arrive through
// their own operations, which default to visitNode.
class Visitor : public quarn::core::RefCounted
{
public:
    ~Visitor() override = default;

    virtual void begin(Node* root);
    virtual void end();
    virtual void visitNode(Node* node, int code) = 0;
    virtual void visitLight(Light* light, int code);
    virtual void visitCamera(Camera* camera, int code);
};

using VisitorRefPtr = quarn::core::RefPtr<Visitor>;

} // namespace quarn::objects
