#pragma once

#include "quarn/objects/visitor.h"

namespace quarn::scene {

// Uploads the vertex buffer and the filled index buffers of every visual it
// visits, so that the first frame that draws them does not. With validate
// set each mesh is checked first.
class BufferCompiler : public quarn::objects::Visitor
{
public:
    explicit BufferCompiler(bool validate) : m_validate(validate) {}

    void visitNode(quarn::objects::Node* node, int code) override;
    void visitLight(quarn::objects::Light* light, int code) override;
    void visitCamera(quarn::objects::Camera* camera, int code) override;

    bool isValidating() const { return m_validate; }

private:
    void compile(quarn::objects::Node& node);

    bool m_validate;
};

} // namespace quarn::scene
