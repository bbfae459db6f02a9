#pragma once

#include <memory>
#include <string>
#include <vector>

#include "quarn/core/exception.h"
#include "quarn/graphics/material.h"
#include "quarn/objects/node.h"
#include "quarn/objects/visual.h"

namespace quarn::maya {

class MayaNode;

// What one Maya node became: at most one of the three is set.
struct ConvertedNode
{
    MayaNode* mayaNode = nullptr;
    quarn::objects::NodeRefPtr sceneNode;
    quarn::objects::VisualRefPtr visual;
    quarn::graphics::MaterialRefPtr material;
};

// The state of one conversion; level code builds it itself.
struct MayaConversion
{
    // By node index; null where a node converted to nothing.
    std::vector<std::unique_ptr<ConvertedNode>> converted;
    double minimumTriangleArea = 0.0;
    double maximumCornerAngle = 6.283184;
};

// An attribute the conversion needs is not on the node.
class MissingAttributeException : public quarn::core::Exception
{
public:
    MissingAttributeException(const std::string& name, const char* file, int line, const char* function)
        : quarn::core::Exception("Missing Maya attribute: " + name, file, line, function)
    {
    }
};

} // namespace quarn::maya
