#pragma once

namespace quarn::objects {
class Visual;
}

namespace quarn::visuals {

// Smooth vertex normals: each vertex gets the normalised sum of the unit
// face normals of the triangles using it (zero when they cancel or there
// are none); a format without normals gains them first.
void calculateVertexNormals(quarn::objects::Visual& visual);

} // namespace quarn::visuals
