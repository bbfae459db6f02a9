#pragma once

namespace quarn::reflect {
class Type;
}

// The registrations of vertex data: attributes and formats, vertex and index
// buffers with their iterators, and the vertex filters. Scripts and files
// reach these names.
namespace quarn::vertexreflectors {

quarn::reflect::Type* reflectVertexAttribute();
quarn::reflect::Type* reflectVertexFormat();
quarn::reflect::Type* reflectVertexBuffer();
quarn::reflect::Type* reflectNullVertexBuffer();
quarn::reflect::Type* reflectIndexBuffer();
quarn::reflect::Type* reflectVertexIterator();
quarn::reflect::Type* reflectIndexIterator();
quarn::reflect::Type* reflectVertexFilters();

// All of the above, in order; runs on the start-up list's graphics line.
void reflectVertexData();

} // namespace quarn::vertexreflectors
