/*
 * Registers the tangent space mesh modifier and the tangent space vertex filter. The two have
 * different bases but offer the same pair of attribute properties, so a caller can set up either
 * one by the same names.
 */
#include "quarn/modules/fx/tangentspacemeshmodifier.h"
#include "quarn/modules/fx/tangentspacevertexfilter.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflectors/fx/fxreflectors.h"

namespace quarn::fxreflectors {

using quarn::fx::TangentSpaceMeshModifier;
using quarn::fx::TangentSpaceVertexFilter;

quarn::reflect::Type* reflectTangentSpaceMeshModifier()
{
    // Both properties go through a getter and a setter, so they can be read and written by name.
    return quarn::reflect::Reflector<TangentSpaceMeshModifier>("quarn::fx::TangentSpaceMeshModifier")
        .base<quarn::visuals::MeshModifier>()
        .constructor<>()
        .property("tangentAttribute", &TangentSpaceMeshModifier::getTangentAttribute,
                  &TangentSpaceMeshModifier::setTangentAttribute)
        .property("bitangentAttribute", &TangentSpaceMeshModifier::getBitangentAttribute,
                  &TangentSpaceMeshModifier::setBitangentAttribute)
        .refPtr()
        .type();
}

quarn::reflect::Type* reflectTangentSpaceVertexFilter()
{
    // The property names repeat those of the mesh modifier; renaming one on one side alone would
    // end that match.
    return quarn::reflect::Reflector<TangentSpaceVertexFilter>("quarn::fx::TangentSpaceVertexFilter")
        .base<quarn::graphics::VertexFilter>()
        .constructor<>()
        .property("tangentAttribute", &TangentSpaceVertexFilter::getTangentAttribute,
                  &TangentSpaceVertexFilter::setTangentAttribute)
        .property("bitangentAttribute", &TangentSpaceVertexFilter::getBitangentAttribute,
                  &TangentSpaceVertexFilter::setBitangentAttribute)
        .refPtr()
        .type();
}

} // namespace quarn::fxreflectors
