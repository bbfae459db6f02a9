/*
 * Answers questions about primitive types: how far to step through indices, what to call a type in
 * dumps, and which vertices form triangle k when there are no indices.
 */
#include "quarn/graphics/primitivetypecontainer.h"

namespace quarn::graphics {

std::uint32_t PrimitiveTypeContainer::indicesPerPrimitive(std::int32_t type)
{
    switch (type) {
    case LINE_LIST:
        return 2;
    case TRIANGLE_LIST:
        return 3;
    // Strips and fans reuse earlier vertices, so each further primitive needs one new index.
    // Unknown types also give 1, never 0.
    default:
        return 1;
    }
}

const char* PrimitiveTypeContainer::typeWord(std::int32_t type)
{
    switch (type) {
    case POINT_LIST:
        return "pointlist";
    case LINE_LIST:
        return "linelist";
    case LINE_STRIP:
        return "linestrip";
    case TRIANGLE_LIST:
        return "trianglelist";
    case TRIANGLE_STRIP:
        return "trianglestrip";
    case TRIANGLE_FAN:
        return "trianglefan";
    default:
        return "";
    }
}

void sequentialTriangle(std::int32_t type, std::uint32_t k, bool oddParity, std::uint32_t triangle[3])
{
    switch (type) {
    case PrimitiveTypeContainer::TRIANGLE_LIST:
        triangle[0] = 3 * k;
        triangle[1] = 3 * k + 1;
        triangle[2] = 3 * k + 2;
        break;
    // k = 0 with even parity gives 0, 1, 2; k = 1 with odd parity gives 3, 2, 1.
    case PrimitiveTypeContainer::TRIANGLE_STRIP:
        // Every other strip triangle is reversed to keep the winding.
        triangle[0] = oddParity ? k + 2 : k;
        triangle[1] = k + 1;
        triangle[2] = oddParity ? k : k + 2;
        break;
    // Vertex 0 is shared by the whole fan: k = 2 gives 0, 3, 4.
    case PrimitiveTypeContainer::TRIANGLE_FAN:
        triangle[0] = 0;
        triangle[1] = k + 1;
        triangle[2] = k + 2;
        break;
    default:
        break;
    }
}

} // namespace quarn::graphics
