/*
 * Turns geometry elements into meshes whose primitive elements become sub-meshes of plain
 * triangles. Sources collect floats and a stride, a vertices element gives its inputs an id, and
 * the primitive handlers gather inputs and index lists, which endElement checks and expands into
 * the mesh's vertex buffer. References resolve on sight, so sources must come before vertices, and
 * both before the primitives. Inside a primitive, inputs and vcount must come before p. The
 * primitive handlers are reused from element to element, so the end of one clears what it
 * gathered.
 */
#include <algorithm>
#include <cstring>

#include "quarn/core/logger.h"
#include "quarn/graphics/displaybufferlock.h"
#include "quarn/graphics/indexbuffer.h"
#include "quarn/graphics/shader.h"
#include "quarn/graphics/vertexattribute.h"
#include "quarn/graphics/vertexbuffer.h"
#include "quarn/modules/import/collada/colladageometryhandler.h"
#include "quarn/modules/import/collada/colladatext.h"
#include "quarn/objects/mesh.h"
#include "quarn/objects/submesh.h"

namespace quarn::import::collada {

using quarn::graphics::DisplayBuffer;
using quarn::graphics::IndexBuffer;
using quarn::graphics::VertexAttribute;
using quarn::io::XMLElement;
using Handler = quarn::io::XMLHandler::ElementHandler;
using InvalidElement = quarn::io::XMLHandler::ElementHandler::InvalidElementException;
using GeometryHandler = ColladaXMLHandler::GeometryHandler;

namespace {

// More components than a vertex attribute of the engine holds make no sense.
constexpr std::uint32_t MAX_STRIDE = 4;

// A failed read leaves the value alone, so text that does not start with an unsigned number gives
// 0: "12 x" yields 12, "-1" yields 0. Callers build on this: a stride of 0 is refused, and a
// polygon count of 0 lets no polygon in.
std::uint32_t parseUnsigned(const std::string& text)
{
    std::uint32_t value = 0;
    NumberReader(text).next(value);
    return value;
}

} // namespace

// Members are initialised in the order of their declaration, and the vertices handler takes a
// reference to the source handler, so m_sourceHandler must be declared before m_verticesHandler.
GeometryHandler::GeometryHandler(GeometryLibrary& library)
    : m_library(library), m_sourceHandler(new SourceHandler), m_verticesHandler(new VerticesHandler(*m_sourceHandler))
{
    addHandler(m_sourceHandler, this, "source");
    addHandler(m_verticesHandler, this, "vertices");
    addHandler(new PolygonsHandler(*this), this, "polygons");
    addHandler(new PolylistHandler(*this), this, "polylist");
    addHandler(new TrianglesHandler(*this), this, "triangles");
}

void GeometryHandler::handleElement(const XMLElement& element)
{
    const std::string id = getRequiredAttribute(element, "id");
    m_mesh = new quarn::objects::Mesh;
    // Primitives may name the vertices element instead of a source. Inputs left from the geometry
    // before would let such a reference resolve to the wrong sources.
    m_verticesHandler->clearInputs();
    if (element.hasAttribute("name"))
        m_mesh->setName(element.getAttribute("name"));
    // emplace keeps an existing entry. With a repeated id the first mesh stays in the library, and
    // the new one is still filled through m_mesh but is not found by that id.
    m_library.emplace(id, m_mesh);
}

// ---- sources

GeometryHandler::SourceHandler::SourceHandler()
{
    addHandler(new quarn::io::XMLHandler::HandlerWrapper<SourceHandler>(this, &SourceHandler::readFloatArray), this,
               "float_array");
    addHandler(new quarn::io::XMLHandler::HandlerWrapper<SourceHandler>(this, &SourceHandler::readAccessor), this,
               "accessor");
}

void GeometryHandler::SourceHandler::handleElement(const XMLElement& element)
{
    const std::string id = getRequiredAttribute(element, "id");
    // A repeated id reopens the same entry, so further floats are appended to those it has.
    // Sources are not cleared between geometries; inputs hold pointers to these entries, which
    // therefore have to stay in place while they are in use.
    Source& source = m_sources[id];
    source.id = id;
    m_current = &source;
}

void GeometryHandler::SourceHandler::readFloatArray(const XMLElement& element)
{
    if (!m_current)
        throw InvalidElement(element);
    const std::string text = element.getText();
    // The declared count only sizes the reservation; the loop below takes as many numbers as there
    // are. For the text "1 2 3" the bound is 5 / 2 + 1 = 3, so a count of 4000000000 still
    // reserves room for 3 values.
    if (element.hasAttribute("count")) {
        // Every value takes at least a digit and a separator.
        const std::size_t count = std::min<std::size_t>(parseUnsigned(element.getAttribute("count")), text.size() / 2 + 1);
        m_current->values.reserve(m_current->values.size() + count);
    }
    NumberReader reader(text);
    float value = 0.0f;
    while (reader.next(value))
        m_current->values.push_back(value);
}

void GeometryHandler::SourceHandler::readAccessor(const XMLElement& element)
{
    if (!m_current)
        throw InvalidElement(element);
    const std::uint32_t stride = parseUnsigned(getRequiredAttribute(element, "stride"));
    // parseUnsigned turns unreadable text into 0, so this check refuses that as well. A valid
    // stride is what later allows the division by it and its cast to eight bits.
    if (stride < 1 || stride > MAX_STRIDE)
        throw InvalidElement(element, "Invalid stride " + std::to_string(stride) + "!");
    m_current->stride = stride;
}

GeometryHandler::Source* GeometryHandler::SourceHandler::findSource(const std::string& id)
{
    auto found = m_sources.find(id);
    return found == m_sources.end() ? nullptr : &found->second;
}

// ---- vertices

GeometryHandler::VerticesHandler::VerticesHandler(SourceHandler& sources) : m_sources(sources)
{
    addHandler(new quarn::io::XMLHandler::HandlerWrapper<VerticesHandler>(this, &VerticesHandler::readInput), this,
               "input");
}

void GeometryHandler::VerticesHandler::handleElement(const XMLElement& element)
{
    m_id = getRequiredAttribute(element, "id");
}

void GeometryHandler::VerticesHandler::readInput(const XMLElement& element)
{
    const std::string id = ColladaXMLHandler::localId(getRequiredAttribute(element, "source"));
    Source* source = m_sources.findSource(id);
    if (!source)
        throw InvalidElement(element, "Source '" + id + "' does not exist!");
    m_inputs.emplace_back(getRequiredAttribute(element, "semantic"), source);
}

// ---- primitive elements

GeometryHandler::PolygonsHandler::PolygonsHandler(GeometryHandler& geometry) : m_geometry(geometry)
{
    using Wrapper = quarn::io::XMLHandler::HandlerWrapper<PolygonsHandler>;
    addHandler(new Wrapper(this, &PolygonsHandler::readInput), this, "input");
    addHandler(new Wrapper(this, &PolygonsHandler::readPolygon), this, "p");
}

// The count is an upper limit, not a promise: fewer polygons are accepted, one more throws. The
// element's address is kept for the errors raised in endElement, when no child element is at hand
// to report.
void GeometryHandler::PolygonsHandler::handleElement(const XMLElement& element)
{
    m_count = parseUnsigned(getRequiredAttribute(element, "count"));
    m_polygons.clear();
    m_indices.clear();
    m_cursor = 0;
    m_element = const_cast<XMLElement*>(&element);
}

void GeometryHandler::PolygonsHandler::readInput(const XMLElement& element)
{
    std::string semantic = getRequiredAttribute(element, "semantic");
    const std::string id = ColladaXMLHandler::localId(getRequiredAttribute(element, "source"));
    Source* source = m_geometry.getSourceHandler().findSource(id);
    const VerticesHandler& vertices = m_geometry.getVerticesHandler();
    // An input that refers to the vertices element takes over the semantic and source of that
    // element's first input. It stays a single input, so it still uses one index per corner. The
    // emptiness test has to come before front().
    if (!source && id == vertices.getId() && !vertices.getInputs().empty()) {
        semantic = vertices.getInputs().front().first;
        source = vertices.getInputs().front().second;
    }
    if (!source)
        throw InvalidElement(element, "Source '" + id + "' does not exist!");
    // A source no accessor gave a stride cannot be split into values.
    if (source->stride < 1 || source->stride > MAX_STRIDE)
        throw InvalidElement(element, "Source '" + id + "' has no valid stride!");
    // One attribute and one Input are added together, so attribute i of m_format describes
    // m_inputs[i]. buildSubMesh pairs them by that position, and the two lists must keep growing
    // in step.
    m_format.addAttribute(
        VertexAttribute(quarn::core::Identifier(semantic), std::uint8_t(source->stride), VertexAttribute::TYPE_FLOAT));
    m_format.update();
    m_inputs.push_back(Input{source, source->stride});
}

// In a polygons element each p is one polygon, and its vertex count follows from its length. With
// 2 inputs, 8 indices make 4 vertices; 7 make 3, but 7 is not 3 * 2, so isComplete later drops
// that polygon.
void GeometryHandler::PolygonsHandler::readPolygon(const XMLElement& element)
{
    if (m_cursor >= m_count)
        throw InvalidElement(element, "Invalid polygon index!");
    Polygon& polygon = m_polygons.emplace_back();
    polygon.first = m_indices.size();
    NumberReader reader(element.getText());
    std::uint32_t index = 0;
    while (reader.next(index))
        m_indices.push_back(index);
    polygon.indexCount = m_indices.size() - polygon.first;
    polygon.declaredVertices = m_inputs.empty() ? 0 : std::uint32_t(polygon.indexCount / m_inputs.size());
    ++m_cursor;
}

// A p element of a polylist or triangles element holds all its polygons; a
// second one reads them anew.
void GeometryHandler::PolygonsHandler::readIndices(const XMLElement& element)
{
    // A triangles element inherits the vcount handler, so polygons with other sizes may already be
    // listed. They are forced to 3 vertices here.
    if (m_fixedTriangles)
        for (Polygon& polygon : m_polygons)
            polygon.declaredVertices = 3;
    for (Polygon& polygon : m_polygons)
        polygon.indexCount = 0;
    m_indices.clear();
    if (m_inputs.empty())
        return;
    const std::size_t inputs = m_inputs.size();
    NumberReader reader(element.getText());
    std::uint32_t index = 0;
    // j is the polygon, k the vertex in it and i the input within that vertex. With 2 inputs and a
    // vcount of "3 4", the first 6 indices go to polygon 0 and the next 8 to polygon 1. A 15th
    // finds j at 2, which is no longer below a count of 2, and throws.
    std::size_t j = 0, k = 0, i = 0;
    while (reader.next(index)) {
        if (j >= m_count)
            throw InvalidElement(element, "Invalid polygon index!");
        if (j >= m_polygons.size()) {
            // Triangles take their polygons as indices arrive.
            if (!m_fixedTriangles)
                throw InvalidElement(element, "Invalid vertex index!");
            m_polygons.push_back(Polygon{3, m_indices.size(), 0});
        }
        Polygon& polygon = m_polygons[j];
        // k wraps to 0 on reaching the declared count, so this is met only by a polygon declared
        // with 0 vertices. An index list that ends too early is no error: its last polygon stays
        // incomplete and is left out.
        if (k >= polygon.declaredVertices)
            throw InvalidElement(element, "Invalid vertex index!");
        if (polygon.indexCount == 0)
            polygon.first = m_indices.size();
        m_indices.push_back(index);
        ++polygon.indexCount;
        if (++i == inputs) {
            i = 0;
            if (++k == polygon.declaredVertices) {
                k = 0;
                ++j;
            }
        }
    }
}

// The one test for which polygons are drawn. endElement counts with it, checkIndices checks with
// it and buildSubMesh writes with it; if they disagreed, the buffer size would no longer match the
// corners written.
bool GeometryHandler::PolygonsHandler::isComplete(const Polygon& polygon) const
{
    return !m_inputs.empty() && polygon.declaredVertices >= 3 &&
           polygon.indexCount == std::size_t(polygon.declaredVertices) * m_inputs.size();
}

// Index lists come from the file: none may point past its source's values.
void GeometryHandler::PolygonsHandler::checkIndices() const
{
    const std::size_t inputs = m_inputs.size();
    // Each input's count of values, worked out once for all corners.
    std::vector<std::size_t> limits(inputs);
    // The division rounds down, so a partial value at the end cannot be addressed: 10 floats with
    // a stride of 3 allow the indices 0 to 2. The stride is not 0, since readInput refuses such a
    // source.
    for (std::size_t i = 0; i < inputs; ++i)
        limits[i] = m_inputs[i].source->values.size() / m_inputs[i].stride;
    for (const Polygon& polygon : m_polygons) {
        if (!isComplete(polygon))
            continue;
        // Indices come in groups of one per input, in the order the inputs were met: group[i]
        // belongs to m_inputs[i].
        const std::uint32_t* group = m_indices.data() + polygon.first;
        for (std::size_t n = 0; n < polygon.indexCount; n += inputs, group += inputs)
            for (std::size_t i = 0; i < inputs; ++i)
                if (group[i] >= limits[i])
                    throw InvalidElement(*m_element, "Index " + std::to_string(group[i]) +
                                                         " past the end of source '" + m_inputs[i].source->id + "'!");
    }
}

void GeometryHandler::PolygonsHandler::endElement()
{
    // A polygon of n vertices gives n - 2 triangles, and isComplete guarantees at least 3
    // vertices, so the unsigned subtraction cannot wrap. The sum has 64 bits so that buildSubMesh
    // can compare it with the limit before narrowing it.
    std::uint64_t triangleCount = 0;
    for (const Polygon& polygon : m_polygons)
        if (isComplete(polygon))
            triangleCount += polygon.declaredVertices - 2;
    if (triangleCount == 0) {
        quarn::objects::Mesh* mesh = m_geometry.getCurrentMesh();
        // The element still gives a mesh without sub-meshes its vertex buffer
        // in the element's format, as every primitive element does first.
        if (mesh && mesh->getSubMeshes().empty())
            if (quarn::graphics::VertexBuffer* vertices = mesh->getOrCreateVertexBuffer(DisplayBuffer::USAGE_STATIC_DRAW))
                vertices->setFormat(m_format);
        QUARN_LOG(LOG_WARNING) << "Empty triangle list for mesh '" << (mesh ? mesh->getName() : std::string())
                               << "'!" << std::endl;
    } else {
        // This must come before buildSubMesh, whose copy loop uses the indices without testing
        // them.
        checkIndices();
        buildSubMesh(triangleCount);
    }
    // handleElement does not reset the inputs or the format, so without this the next element
    // would add its own to them.
    m_inputs.clear();
    m_format = quarn::graphics::VertexFormat();
    m_polygons.clear();
    m_indices.clear();
    m_element = nullptr;
}

namespace {

// Writes the consecutive indices from first to first + count - 1. Two bytes are enough up to a sum
// of 65535, where the highest index is 65534; beyond that, four are used.
void fillIndices(IndexBuffer& indices, std::uint32_t first, std::uint32_t count)
{
    const std::uint32_t indexSize = first + count > 65535 ? 4 : 2;
    indices.setSizeInBytes(0);
    indices.setElementSize(indexSize);
    indices.setCount(count);
    quarn::graphics::DisplayBufferLock lock(indices, quarn::core::BufferBase::LOCK_WRITE);
    for (std::uint32_t i = 0; i < count; ++i)
        IndexBuffer::writeIndex(lock.data(), indexSize, i, first + i);
}

} // namespace

// A geometry's first primitive element fills the vertex buffer and draws it
// whole through an index buffer without data, by the vertex range set on it. Each further one appends its vertices
// and draws them by indices; the sub-meshes before it then get indices over
// the vertices they had, which would otherwise all be drawn by each.
void GeometryHandler::PolygonsHandler::buildSubMesh(std::uint64_t triangleCount)
{
    quarn::core::RefPtr<quarn::objects::Mesh> mesh(m_geometry.getCurrentMesh());
    if (!mesh)
        return;
    quarn::graphics::VertexBuffer* vertices = mesh->getOrCreateVertexBuffer(DisplayBuffer::USAGE_STATIC_DRAW);
    if (!vertices)
        return;
    const bool appending = !mesh->getSubMeshes().empty();
    const std::uint32_t base = appending ? vertices->getVertexCount() : 0;
    // The limit keeps the vertex count times this element's stride within 32 bits: at 24 bytes per
    // vertex it is 178956970 vertices. The max avoids a division by a stride of 0.
    const std::uint64_t total = base + triangleCount * 3;
    if (total > 0xFFFFFFFFu / std::max<std::uint32_t>(m_format.getStride(), 1))
        throw InvalidElement(*m_element, "Too many triangles!");

    if (appending) {
        // An index count of 0 marks the sub-mesh that still draws by range. Suppose it has 6
        // vertices and this element adds one triangle: base is 6, the earlier sub-mesh gets the
        // indices 0 to 5, and the new one gets 6 to 8 at the end.
        for (const auto& subMesh : mesh->getSubMeshes())
            if (IndexBuffer* indices = subMesh->getIndexBuffer(); indices && indices->getIndexCount() == 0)
                fillIndices(*indices, 0, base);
        vertices->setFormat(vertices->getFormat().merged(m_format));
    } else {
        vertices->setFormat(m_format);
    }
    vertices->setCount(std::uint32_t(total));

    // Where each input goes in the buffer's vertex: its own attribute when the
    // format is the element's, else the first of its name.
    const quarn::graphics::VertexFormat& format = vertices->getFormat();
    std::vector<std::uint32_t> offsets, sizes;
    for (std::uint32_t i = 0; i < m_inputs.size(); ++i) {
        const VertexAttribute& own = m_format.getAttributeAt(i);
        const VertexAttribute* target = appending ? format.findAttribute(own.getIdentifier()) : &format.getAttributeAt(i);
        offsets.push_back(target ? target->getOffset() : 0);
        // The smaller size is copied, so a source wider than its attribute does not run into the
        // next one: 3 floats for a 2-float attribute copy 8 bytes, not 12. An input without an
        // attribute copies nothing.
        sizes.push_back(target ? std::min<std::uint32_t>(target->byteSize(), m_inputs[i].stride * sizeof(float)) : 0);
    }
    const std::uint32_t stride = format.getStride();
    const std::size_t inputs = m_inputs.size();
    {
        quarn::graphics::DisplayBufferLock lock(*vertices, quarn::core::BufferBase::LOCK_WRITE);
        std::uint8_t* out = lock.data() + std::size_t(base) * stride;
        // The merged format can hold attributes this element has no input for, or wider ones than
        // it fills. No corner write reaches those bytes, so they are zeroed first.
        if (appending)
            std::memset(out, 0, std::size_t(triangleCount) * 3 * stride);
        auto writeCorner = [&](const std::uint32_t* group) {
            for (std::size_t i = 0; i < inputs; ++i) {
                const Input& input = m_inputs[i];
                std::memcpy(out + offsets[i], &input.source->values[std::size_t(group[i]) * input.stride], sizes[i]);
            }
            out += stride;
        };
        for (const Polygon& polygon : m_polygons) {
            if (!isComplete(polygon))
                continue;
            const std::uint32_t* groups = m_indices.data() + polygon.first;
            // Splits the polygon into a fan around its first vertex: a quad 0 1 2 3 becomes 0 1 2
            // and 0 2 3. That assumes convex polygons. It writes 3 corners for each of the n - 2
            // triangles counted in endElement, which is exactly the room reserved.
            for (std::uint32_t v = 2; v < polygon.declaredVertices; ++v) {
                writeCorner(groups);
                writeCorner(groups + (v - 1) * inputs);
                writeCorner(groups + v * inputs);
            }
        }
    }

    quarn::core::RefPtr<quarn::graphics::Shader> shader(new quarn::graphics::Shader);
    quarn::objects::SubMesh* subMesh = mesh->createSubMesh(shader.get(), DisplayBuffer::USAGE_STATIC_DRAW);
    IndexBuffer* indices = subMesh ? subMesh->getIndexBuffer() : nullptr;
    if (!indices)
        return;
    indices->setPrimitiveType(IndexBuffer::TRIANGLE_LIST);
    // Vertices are not shared between corners, so the new sub-mesh simply draws the run that
    // starts at base. A first element starts at 0 and needs just the range.
    if (appending)
        fillIndices(*indices, base, std::uint32_t(triangleCount * 3));
    else
        indices->setRange(0, std::int32_t(triangleCount * 3));
}

// The base constructor has already registered readPolygon for p. Here a p holds the indices of all
// polygons, so the same name is registered again with another reader.
GeometryHandler::PolylistHandler::PolylistHandler(GeometryHandler& geometry) : PolygonsHandler(geometry)
{
    using Wrapper = quarn::io::XMLHandler::HandlerWrapper<PolylistHandler>;
    addHandler(new Wrapper(this, &PolylistHandler::readPolylist), this, "p");
    addHandler(new Wrapper(this, &PolylistHandler::readVertexCounts), this, "vcount");
}

// Creates the polygons that readIndices will fill, so it has to run before p, or the first index
// throws. Numbers beyond the element's count are ignored.
void GeometryHandler::PolylistHandler::readVertexCounts(const XMLElement& element)
{
    NumberReader reader(element.getText());
    std::uint32_t count = 0;
    for (std::size_t k = 0; k < m_count && reader.next(count); ++k) {
        if (k >= m_polygons.size())
            m_polygons.emplace_back();
        m_polygons[k].declaredVertices = count;
        m_polygons[k].indexCount = 0;
    }
}

// Base constructors run first, so this registration of p comes after both of theirs. The flag lets
// readIndices create polygons of 3 vertices as indices arrive, with no vcount needed.
GeometryHandler::TrianglesHandler::TrianglesHandler(GeometryHandler& geometry) : PolylistHandler(geometry)
{
    using Wrapper = quarn::io::XMLHandler::HandlerWrapper<TrianglesHandler>;
    addHandler(new Wrapper(this, &TrianglesHandler::readTriangles), this, "p");
    m_fixedTriangles = true;
}

} // namespace quarn::import::collada
