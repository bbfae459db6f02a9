/*
 * Mesh data is brought up to date and uploaded ahead of drawing, one visited node at a time.
 * Lights and cameras take the same path as plain nodes, so visuals attached to them are included.
 * A failure is thrown again with the names and types of the node and visual.
 */
#include "quarn/scene/buffercompiler.h"

#include <exception>
#include <string>
#include <typeinfo>

#include "quarn/core/exception.h"
#include "quarn/graphics/indexbuffer.h"
#include "quarn/graphics/vertexbuffer.h"
#include "quarn/objects/camera.h"
#include "quarn/objects/light.h"
#include "quarn/objects/node.h"
#include "quarn/objects/submesh.h"
#include "quarn/objects/visual.h"
#include "quarn/reflect/typeinfoptr.h"

namespace quarn::scene {

namespace {

std::string failureText(quarn::objects::Node& node, quarn::objects::Visual& visual, const char* cause)
{
    // The result reads like: Error compiling buffers of node 'a' (T), visual 'b' (U), parent 'c':
    // cause. The parent part is left out for a node without one.
    std::string text = "Error compiling buffers of node '" + node.getName() + "' (" +
                       quarn::reflect::demangle(typeid(node)) + "), visual '" + visual.getName() + "' (" +
                       quarn::reflect::demangle(typeid(visual)) + ")";
    if (quarn::objects::Node* parent = node.getParent())
        text += ", parent '" + parent->getName() + "'";
    return text + ": " + cause;
}

} // namespace

void BufferCompiler::visitNode(quarn::objects::Node* node, int)
{
    if (node)
        compile(*node);
}

void BufferCompiler::visitLight(quarn::objects::Light* light, int code)
{
    visitNode(light, code);
}

void BufferCompiler::visitCamera(quarn::objects::Camera* camera, int code)
{
    visitNode(camera, code);
}

void BufferCompiler::compile(quarn::objects::Node& node)
{
    quarn::objects::Visual* visual = node.getVisual();
    if (!visual)
        return;
    try {
        // Pending mesh changes are applied first, so that validation and upload both see the
        // current data.
        visual->updateMeshIfDirty();
        if (m_validate)
            visual->validateMesh(true);
        quarn::graphics::VertexBuffer* vertices = visual->getVertexBuffer();
        if (vertices && vertices->getSizeInBytes() > 0)
            vertices->compile(vertices);
        // Missing submeshes and missing or empty index buffers are skipped. The first exception
        // ends the loop, leaving later index buffers of this visual uncompiled.
        for (const auto& subMesh : visual->getSubMeshes()) {
            quarn::graphics::IndexBuffer* indices = subMesh ? subMesh->getIndexBuffer() : nullptr;
            if (indices && indices->getSizeInBytes() > 0)
                indices->compile(vertices);
        }
    } catch (const quarn::core::Exception& error) {
        QUARN_THROW(quarn::core::Exception, failureText(node, *visual, error.getMessage().c_str()));
    } catch (const std::exception& error) {
        QUARN_THROW(quarn::core::Exception, failureText(node, *visual, error.what()));
    }
}

} // namespace quarn::scene
