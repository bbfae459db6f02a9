/*
 * Ties the effect semantics of the scene's model, view and projection matrices to makers of the
 * uniforms that serve them. A static table pairs each semantic with a maker, and registration
 * walks the table once and hands each pair to the graphics layer. No uniform is created here; that
 * happens when a maker is called.
 */
#include "quarn/scene/uniforms/scenesemantics.h"

#include <iterator>

#include "quarn/graphics/semanticuniforms.h"
#include "quarn/scene/uniforms/modelmatrixuniforms.h"
#include "quarn/scene/uniforms/viewmatrixuniforms.h"

namespace quarn::scene::uniforms {

namespace {

struct Entry
{
    const char* semantic;
    quarn::graphics::SemanticUniforms::Maker maker;
};

// T needs a public default constructor. The view and projection uniforms made this way start
// without a camera and so take their matrices from the render job.
template <class T> quarn::graphics::SemanticUniforms::Maker maker()
{
    return [] { return quarn::graphics::UniformRefPtr(new T); };
}

// The table is built on the first call and lives as long as the program, so the returned pointer
// stays valid. The row count comes back through the argument, because a pointer no longer carries
// the array's size.
const Entry* entries(std::size_t& count)
{
    static const Entry table[] = {
        {"WORLD", maker<ModelMatrixUniform>()},
        {"WORLDINVERSE", maker<ModelInverseMatrixUniform>()},
        {"WORLDTRANSPOSE", maker<ModelTransposeMatrixUniform>()},
        {"WORLDINVERSETRANSPOSE", maker<ModelInverseTransposeMatrixUniform>()},
        {"WORLDVIEWINVERSE", maker<ModelViewInverseMatrixUniform>()},
        {"WORLDVIEWTRANSPOSE", maker<ModelViewTransposeMatrixUniform>()},
        {"WORLDVIEWINVERSETRANSPOSE", maker<ModelViewInverseTransposeMatrixUniform>()},
        {"WORLDVIEWPROJECTIONINVERSE", maker<ModelViewProjectionInverseMatrixUniform>()},
        {"WORLDVIEWPROJECTIONTRANSPOSE", maker<ModelViewProjectionTransposeMatrixUniform>()},
        {"WORLDVIEWPROJECTIONINVERSETRANSPOSE", maker<ModelViewProjectionInverseTransposeMatrixUniform>()},
        {"PROJECTIONINVERSE", maker<ProjectionInverseMatrixUniform>()},
        {"PROJECTIONTRANSPOSE", maker<ProjectionTransposeMatrixUniform>()},
        {"PROJECTIONINVERSETRANSPOSE", maker<ProjectionInverseTransposeMatrixUniform>()},
        {"VIEWINVERSE", maker<ViewInverseMatrixUniform>()},
        {"VIEWTRANSPOSE", maker<ViewTransposeMatrixUniform>()},
        {"VIEWINVERSETRANSPOSE", maker<ViewInverseTransposeMatrixUniform>()},
        {"VIEWPROJECTION", maker<ViewProjectionMatrixUniform>()},
        {"VIEWPROJECTIONINVERSE", maker<ViewProjectionInverseMatrixUniform>()},
        {"VIEWPROJECTIONTRANSPOSE", maker<ViewProjectionTransposeMatrixUniform>()},
        {"VIEWPROJECTIONINVERSETRANSPOSE", maker<ViewProjectionInverseTransposeMatrixUniform>()},
    };
    count = std::size(table);
    return table;
}

} // namespace

void registerSceneSemantics()
{
    std::size_t count = 0;
    const Entry* table = entries(count);
    for (std::size_t i = 0; i < count; ++i)
        quarn::graphics::SemanticUniforms::add(table[i].semantic, table[i].maker);
}

} // namespace quarn::scene::uniforms
