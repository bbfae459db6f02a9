/*
 * Ties a height map to a grid of drawn patches, with textures, brush weights per cell, bounds and
 * culling. resize sets all of it up: it checks the resolution, allocates the heixels and influence
 * cells, then makes the patches, their child nodes and the quad tree. Later changes to heights or
 * fog only raise flags on the patches, and texture changes write to their texture states. Height
 * queries and grid coordinates work in the terrain's own frame, centred on its origin; the bounds
 * and culling add the node's absolute translation.
 */
#include "quarn/scene/terrain/terrain.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "quarn/graphics/display.h"
#include "quarn/graphics/displaybufferlock.h"
#include "quarn/graphics/image.h"
#include "quarn/graphics/pixelformat.h"
#include "quarn/graphics/terrainbasetexture.h"
#include "quarn/graphics/texturestate.h"
#include "quarn/core/exception.h"
#include "quarn/core/logger.h"
#include "quarn/objects/visitor.h"
#include "quarn/scene/terrain/terrainexception.h"

namespace quarn::objects {

using quarn::math::Vector;

namespace {

// Floats of a heixel grid beyond which the count no longer fits the buffer.
constexpr std::uint64_t MAX_HEIXELS = std::numeric_limits<std::uint32_t>::max() / sizeof(float);

// Each of the s rows takes 2 * (s + 1) indices, plus 2 that join it to the next row, which the
// last row does not need. For patches of 32 cells, level 0 gives 32 * 68 - 2 = 2174 and level 1,
// with s = 16, gives 16 * 36 - 2 = 574. createLodBuffers must emit exactly this many.
std::uint32_t stripIndexCount(std::uint32_t level)
{
    const std::uint32_t s = Terrain::PATCH_CELLS >> level;
    return 2 * s * (s + 2) - 2;
}

} // namespace

Terrain::Terrain() = default;

// The index buffers and textures are shared with the source through their references, while
// influence records, patches and the quad tree are made anew for the copy.
Terrain::Terrain(const Terrain& other)
    : Node(other), HeightMap(other), m_lodIndexBuffers(other.m_lodIndexBuffers), m_baseTexture(other.m_baseTexture),
      m_detailTexture(other.m_detailTexture), m_detailTextureScale(other.m_detailTextureScale),
      m_lodScale(other.m_lodScale), m_groundFog(other.m_groundFog), m_groundFogLevel(other.m_groundFogLevel)
{
    m_dirtyFlags |= DIRTY_BOUNDS;
    // Each copied record goes to the front of its cell, so a copied cell
    // lists its brushes in reverse order.
    m_influences.assign(other.m_influences.size(), nullptr);
    for (std::size_t i = 0; i < other.m_influences.size(); ++i)
        for (const TerrainInfluence* record = other.m_influences[i]; record; record = record->next) {
            TerrainInfluence* copy = TerrainInfluence::acquire(record->brush, record->weight);
            copy->next = m_influences[i];
            m_influences[i] = copy;
        }
    // The patches read their terrain's heights: a copy needs patches of its
    // own, under the children the Node copy made.
    m_patches.resize(other.m_patches.size());
    for (std::size_t i = 0; i < other.m_patches.size(); ++i) {
        if (!other.m_patches[i])
            continue;
        // The name must match the one createPatches gives. A copied child that is not found under
        // it does not receive the new patch.
        const std::string name = "Patch" + std::to_string(i);
        TerrainPatch* patch = static_cast<TerrainPatch*>(other.m_patches[i]->clone());
        patch->setTerrain(this);
        m_patches[i] = patch;
        if (Node* child = findChild(name))
            child->setVisual(patch);
    }
    // Built last, from the copy's own children once they carry their new patches, so that culling
    // the copy does not visit the source's nodes.
    if (other.m_quadTree) {
        m_quadTree = std::make_unique<TerrainQuadTree>();
        const float hx = getExtentX() / 2, hz = getExtentY() / 2;
        m_quadTree->build({-hx, -hz, hx, hz}, getChildren(), translationAbsolute());
    }
}

Terrain::~Terrain() { clearInfluences(); }

Node* Terrain::clone() const { return new Terrain(*this); }

// Needs a width of at least 2 heixels, since the extent is divided by the cells between them;
// getHeight checks this before it gets here.
float Terrain::cellX() const { return getExtentX() / float(HeightMap::getWidth() - 1); }
float Terrain::cellZ() const { return getExtentY() / float(HeightMap::getHeight() - 1); }
// A width of 65 heixels has 64 cells and so 2 patches of 32. The test for 0 keeps an empty height
// map from giving -1.
int Terrain::patchColumns() const { return HeightMap::getWidth() > 0 ? (HeightMap::getWidth() - 1) >> 5 : 0; }
int Terrain::patchRows() const { return HeightMap::getHeight() > 0 ? (HeightMap::getHeight() - 1) >> 5 : 0; }

// A resolution of 0 is derived from the size at one cell per unit: a size of 256 gives 257
// heixels. Each side must be a multiple of 32 plus 1, so 33 and 65 pass while 64 throws. The
// product is taken in 64 bits: 32769 by 32769 is 1073807361 heixels, above the limit of
// 1073741823, and throws too. All checks come before the first change, so a rejected resize leaves
// the terrain as it was.
void Terrain::resize(float sizeX, float sizeZ, unsigned width, unsigned height)
{
    if (width == 0)
        width = static_cast<unsigned>(sizeX + 1.0f);
    if (height == 0)
        height = static_cast<unsigned>(sizeZ + 1.0f);
    // Asking for the present size and resolution is no reset: heights, influences and patches are
    // all kept.
    if (sizeX == getExtentX() && sizeZ == getExtentY() && int(width) == HeightMap::getWidth()
        && int(height) == HeightMap::getHeight())
        return;
    // A resolution of 1 would make a grid without a single patch, and one
    // past the buffer's reach would wrap the heixel count.
    if (((width - 1) & 31) != 0 || ((height - 1) & 31) != 0 || width < PATCH_CELLS + 1 || height < PATCH_CELLS + 1
        || std::uint64_t(width) * height > MAX_HEIXELS)
        QUARN_THROW(TerrainRangeException,
                    "Terrain resolutions must be a multiple of " + std::to_string(PATCH_CELLS) + ", plus 1!");
    // The index buffers depend only on the patch's cell count, not on the terrain's size, so one
    // set serves every later resize.
    if (!m_lodIndexBuffers[0])
        createLodBuffers();
    create(std::int32_t(width), std::int32_t(height), sizeX, sizeZ);
    // The records must be released before assign overwrites the list heads, or nothing would point
    // to them any more. The new size is one list per cell, so one less than the heixels on each
    // side, as cell() expects.
    clearInfluences();
    m_influences.assign(std::size_t(width - 1) * (height - 1), nullptr);
    createPatches();
    // The new patches have no base texture yet, and its matrix depends on the new extents, so the
    // same texture is applied again.
    setBaseTexture(m_baseTexture.get());
}

void Terrain::createLodBuffers()
{
    using quarn::graphics::IndexBuffer;
    for (int level = 0; level < LOD_COUNT; ++level) {
        IndexBuffer* buffer = quarn::graphics::Display::instance().createIndexBuffer(
            quarn::graphics::DisplayBufferUsageContainer::USAGE_STATIC_DRAW);
        m_lodIndexBuffers[level] = buffer;
        buffer->setPrimitiveType(IndexBuffer::TRIANGLE_STRIP);
        const std::uint32_t count = stripIndexCount(level);
        buffer->setCount(count);
        // Each level doubles the step over the same grid of vertices: level 2 uses every fourth
        // point, so its rows start at 0, 4, 8 and so on. The vertex buffer of a patch can stay the
        // same when its level changes.
        const std::uint32_t step = 1u << level;
        const std::uint32_t row = TerrainPatch::POINTS;
        quarn::graphics::DisplayBufferLock lock(*buffer, quarn::core::BufferBase::LOCK_WRITE);
        std::uint8_t* data = lock.as<std::uint8_t>();
        std::uint32_t n = 0;
        // The bound keeps a write from running past the locked buffer should the loops and
        // stripIndexCount ever disagree.
        auto emit = [&](std::uint32_t index) {
            if (n < count)
                IndexBuffer::writeIndex(data, buffer->getElementSize(), n++, index);
        };
        for (std::uint32_t r = 0; r < PATCH_CELLS; r += step) {
            for (std::uint32_t c = 0; c <= PATCH_CELLS; c += step) {
                emit(r * row + c);
                emit((r + step) * row + c);
            }
            // Repeating the row's last index and then the next row's first makes triangles of no
            // area, which lets one strip cover all rows. The last row has no successor and gets no
            // joint.
            if (r < PATCH_CELLS - step) {
                emit((r + step) * row + PATCH_CELLS);
                emit((r + step) * row);
            }
        }
    }
}

void Terrain::createPatches()
{
    const int columns = patchColumns();
    const int rows = patchRows();
    m_patches.assign(std::size_t(columns) * rows, nullptr);
    // This drops every child of the terrain, not only the old patches, so nodes attached by others
    // have to be added again after a resize.
    removeAllChildren();
    const float sx = patchSizeX(), sz = patchSizeZ();
    // The centres step by repeated addition, row by row and column by column.
    float z = (sz - getExtentY()) / 2;
    for (int row = 0; row < rows; ++row, z += sz) {
        // With an extent of 64 and patches 32 wide, the centres come out at -16 and 16. The patch
        // and its child node get the same centre.
        float x = (sx - getExtentX()) / 2;
        for (int column = 0; column < columns; ++column, x += sx) {
            const int index = row * columns + column;
            TerrainPatch* patch = new TerrainPatch(this, x, z);
            patch->updateMesh();
            quarn::graphics::TextureState* textures = quarn::graphics::Display::instance().createTextureState();
            textures->setMipMapping(0, quarn::graphics::TextureUnit::MIPMAP_LINEAR);
            patch->getOrCreateShader()->setTextureState(textures);
            // A detail texture chosen before the resize stays on the terrain.
            applyDetailTexture(*patch);
            applyDetailScale(*patch);
            m_patches[index] = patch;
            Node* child = new Node(patch);
            child->setTranslationXYZ(x, 0.0f, z);
            child->setName("Patch" + std::to_string(index));
            addChild(child);
        }
    }
    // The tree is built from the children, so it has to come after the loop; the old tree, which
    // still refers to the removed nodes, is replaced here.
    m_quadTree = std::make_unique<TerrainQuadTree>();
    const float hx = getExtentX() / 2, hz = getExtentY() / 2;
    // The cells lie in the terrain's frame: it may stand anywhere, now or later.
    m_quadTree->build({-hx, -hz, hx, hz}, getChildren(), translationAbsolute());
}

void Terrain::importHeightMap(const std::string& filename, float scale)
{
    importHeightImage(*quarn::graphics::Image::loadFromFile(filename), scale);
}

// Brings an image to the terrain's resolution as one grey byte per heixel and turns it into
// heights. The terrain must have been resized before, since its own width and height decide the
// result.
void Terrain::importHeightImage(const quarn::graphics::PixelBuffer& source, float scale)
{
    quarn::graphics::Image grey;
    source.toGrayscale(grey);
    const auto width = static_cast<std::uint32_t>(HeightMap::getWidth());
    const auto height = static_cast<std::uint32_t>(HeightMap::getHeight());
    if (grey.getWidth() != width || grey.getHeight() != height) {
        QUARN_LOG(LOG_WARNING) << "Height-map does not fit terrain resolution, resizing from " << grey.getWidth()
                               << "x" << grey.getHeight() << " to " << width << "x" << height << "!" << std::endl;
        grey.scale(width, height);
    }
    std::vector<float> heights(std::size_t(width) * height);
    {
        quarn::graphics::PixelBuffer::ReadLock lock(grey);
        const std::uint8_t* bytes = lock.bytes();
        // Image rows run top-down; heixel rows grow with z.
        for (std::uint32_t row = 0; row < height; ++row)
            for (std::uint32_t column = 0; column < width; ++column)
                heights[std::size_t(row) * width + column] =
                    float(bytes[std::size_t(height - 1 - row) * width + column]) * scale * 0.00390625f;
    }
    setHeights(heights.data());
}

bool Terrain::importBaseTexture(const std::string& filename)
{
    quarn::graphics::TerrainBaseTextureRefPtr texture(new quarn::graphics::TerrainBaseTexture);
    quarn::graphics::TerrainBaseTextureComponent component;
    component.filename = filename;
    try {
        component.image = quarn::graphics::Image::loadFromFile(filename);
    } catch (quarn::core::Exception& e) {
        // The exception is changed through the reference and rethrown with a bare throw, which
        // keeps its type. The base texture has not been touched at this point.
        e.setThrowLocation("quarn::objects::Terrain::importBaseTexture", "quarn/scene/terrain/terrain", __LINE__);
        throw;
    }
    QUARN_LOG(LOG_DEBUG) << "Imported terrain base texture (" << component.image->getPixelFormat().toString() << ")"
                         << std::endl;
    // The components must be in place before compose, which gets the terrain for its layout;
    // setBaseTexture then looks at them to choose the matrix.
    texture->components() = {component};
    texture->create(static_cast<std::int32_t>(component.image->getWidth()),
        static_cast<std::int32_t>(component.image->getHeight()), quarn::graphics::PixelFormat::RGBA8888, 0);
    texture->compose(this);
    setBaseTexture(texture.get());
    return true;
}

void Terrain::reset()
{
    // A terrain that was never given a size has no heixels to lock.
    if (getSizeInBytes() > 0) {
        float* heights = static_cast<float*>(HeightMap::lock(LOCK_WRITE, 0, getCount()));
        std::fill(heights, heights + getCount(), 0.0f);
        HeightMap::unlock();
    }
    markPatches(TerrainPatch::FLAG_CONTENTS | TerrainPatch::FLAG_BOUNDS);
}

// The array must hold width times height floats, row by row, as importHeightImage lays them out.
// Marking the patches afterwards is what makes them take up the new heights and bounds.
void Terrain::setHeights(const float* heights)
{
    HeightMap::setHeights(heights);
    markPatches(TerrainPatch::FLAG_CONTENTS | TerrainPatch::FLAG_BOUNDS);
}

// Flags only the patches that touch the changed heixels, which costs less than marking all of them
// after a small edit.
void Terrain::heightsChanged(std::int32_t x0, std::int32_t z0, std::int32_t x1, std::int32_t z1)
{
    const int columns = patchColumns(), rows = patchRows();
    if (columns == 0 || rows == 0)
        return;
    const float hx = getExtentX() / 2, hz = getExtentY() / 2;
    const float cx = cellX(), cz = cellZ();
    // The world rectangle of the changed heixels, grown by half a heixel.
    const float left = cx * float(x0) - hx - cx / 2, right = cx * float(x1) - hx + cx / 2;
    const float back = cz * float(z0) - hz - cz / 2, front = cz * float(z1) - hz + cz / 2;
    // The half heixel matters on patch borders, whose heixels belong to both neighbours. With 65
    // heixels one unit apart and 32-unit patches, heixel 32 spans -0.5 to 0.5: floor(31.5 / 32) is
    // 0 and ceil(32.5 / 32) is 2, so patches 0 and 1 are both flagged. The clamp drops whatever
    // lies off the terrain.
    auto span = [](float lo, float hi, float half, float patch, int count, int& first, int& last) {
        first = std::clamp(int(std::floor((lo + half) / patch)), 0, count);
        last = std::clamp(int(std::ceil((hi + half) / patch)), 0, count);
    };
    int c0, c1, r0, r1;
    span(left, right, hx, patchSizeX(), columns, c0, c1);
    span(back, front, hz, patchSizeZ(), rows, r0, r1);
    for (int row = r0; row < r1; ++row)
        for (int column = c0; column < c1; ++column)
            if (TerrainPatch* patch = m_patches[std::size_t(row * columns + column)].get())
                patch->raiseFlag(TerrainPatch::FLAG_CONTENTS | TerrainPatch::FLAG_BOUNDS);
}

// ---- textures ----

namespace {

quarn::graphics::TextureState* patchTextures(TerrainPatch& patch)
{
    return patch.getOrCreateShader()->getOrCreateTextureState();
}

} // namespace

void Terrain::setBaseTexture(quarn::graphics::Texture* texture)
{
    if (texture) {
        // A composed texture without components has no layout over the
        // terrain: it is drawn as it is.
        const auto* composed = dynamic_cast<const quarn::graphics::TerrainBaseTexture*>(texture);
        const bool stretch = !(composed && composed->getComponents().empty()) && getExtentX() != 0.0f
            && getExtentY() != 0.0f;
        for (auto& patch : m_patches) {
            if (!patch)
                continue;
            quarn::math::Matrix matrix = quarn::math::Matrix::IDENTITY;
            if (stretch) {
                matrix = quarn::math::Matrix::scaleMatrix(1.0f / getExtentX(), 1.0f / getExtentY(), 1.0f);
                const Vector& centre = patch->getPosition();
                // The centre minus 16 cells is the patch's low edge, moved here to its place in 0
                // to 1 over the whole terrain. With an extent of 64 and cells of 1, the centres
                // -16 and 16 give offsets of 0 and 0.5.
                matrix(0, 3) = (centre.x - cellX() * 16) / getExtentX() + 0.5f;
                matrix(1, 3) = (centre.z - cellZ() * 16) / getExtentY() + 0.5f;
            }
            quarn::graphics::TextureState* textures = patchTextures(*patch);
            textures->setTexture(0, quarn::graphics::TextureRefPtr(texture));
            textures->setMatrix(0, matrix);
        }
    }
    m_baseTexture = texture;
}

void Terrain::setDetailTexture(quarn::graphics::Texture* texture)
{
    if (texture == m_detailTexture.get())
        return;
    // The terrain keeps the texture as well as the patches, because createPatches reads it for
    // patches made later.
    m_detailTexture = texture;
    for (auto& patch : m_patches)
        if (patch)
            applyDetailTexture(*patch);
}

void Terrain::setDetailTextureScale(float scale)
{
    if (scale == m_detailTextureScale)
        return;
    m_detailTextureScale = scale;
    for (auto& patch : m_patches)
        if (patch)
            applyDetailScale(*patch);
}

void Terrain::applyDetailTexture(TerrainPatch& patch)
{
    quarn::graphics::TextureState* textures = patchTextures(patch);
    if (m_detailTexture)
        textures->textureUnit(1).setEnabled(true);
    textures->setTexture(1, m_detailTexture);
}

void Terrain::applyDetailScale(TerrainPatch& patch)
{
    // A scale of 4 multiplies the coordinates by 0.25, so the texture stretches over four times
    // the length.
    const float inverse = 1.0f / m_detailTextureScale;
    const quarn::math::Matrix matrix = quarn::math::Matrix::scaleMatrix(inverse, inverse, 1.0f);
    patchTextures(patch)->setMatrix(1, matrix);
    // Brush textures tile like the detail texture.
    for (TerrainSplat* splat : patch.splats())
        if (splat->shader && splat->brush && splat->brush->texture)
            splat->shader->getTextureState()->setMatrix(1, matrix);
}

void Terrain::markPatches(std::uint32_t bits)
{
    for (auto& patch : m_patches)
        if (patch)
            patch->raiseFlag(bits);
}

void Terrain::setGroundFog(bool fog)
{
    // Turning fog on or off marks the meshes dirty, and only on a real change; a new level below
    // marks the contents each time it is set.
    if (fog != m_groundFog)
        markPatches(Visual::FLAG_MESH_DIRTY);
    m_groundFog = fog;
}

void Terrain::setGroundFogLevel(float level)
{
    m_groundFogLevel = level;
    markPatches(TerrainPatch::FLAG_CONTENTS);
}

float Terrain::heixel(int column, int row) const
{
    return HeightMap::getHeight(std::int32_t(column), std::int32_t(row));
}

void Terrain::toGridCoordinates(float x, float z, float& column, float& row) const
{
    // The low edge maps to column 0: with an extent of 64 and 65 heixels, x = -32 gives 0 and x =
    // 0 gives 32. Results may be fractional or outside the grid.
    column = (x + getExtentX() / 2) / cellX();
    row = (z + getExtentY() / 2) / cellZ();
}

float Terrain::getHeight(float x, float z) const
{
    // With fewer than 2 heixels on a side there is no cell to divide by, so the height is 0.
    if (HeightMap::getWidth() < 2 || HeightMap::getHeight() < 2)
        return 0.0f;
    float column, row;
    toGridCoordinates(x, z, column, row);
    return getInterpolatedHeight(column, row);
}

Vector Terrain::getPoint(float x, float z) const { return Vector(x, getHeight(x, z), z, 1.0f); }

Vector Terrain::getNormal(float x, float z) const
{
    const float h0 = getHeight(x, z);
    const float hx = getHeight(x + 1.0f, z);
    const float hz = getHeight(x, z + 1.0f);
    // Far from the origin x + 1 is rounded, so the step really taken is measured instead of
    // assuming 1. Flat ground gives (0, 1, 0), and a rise of 1 per unit of x gives (-1, 1, 0)
    // before normalizing.
    const float dx = (x + 1.0f) - x;
    const float dz = (z + 1.0f) - z;
    Vector n(-(hx - h0) * dz, dx * dz, -(hz - h0) * dx, 1.0f);
    n.normalize();
    n.w = 1.0f;
    return n;
}

// Moves x and z to the nearest edge when they lie beyond it; the height is left alone and not read
// from the terrain.
Vector Terrain::clip(const Vector& point) const
{
    Vector p = point;
    const float hx = getExtentX() / 2, hz = getExtentY() / 2;
    if (p.x > hx)
        p.x = hx;
    else if (p.x < -hx)
        p.x = -hx;
    if (p.z > hz)
        p.z = hz;
    else if (p.z < -hz)
        p.z = -hz;
    return p;
}

float Terrain::adjustHeight(float x, float z, const Node* constNode, HeightAdjustment mode) const
{
    Node* node = const_cast<Node*>(constNode);
    switch (mode) {
    case GROUND_ADJUST: {
        Vector lo, hi;
        node->getBoundingBox(lo, hi);
        const Vector t = node->translationAbsolute();
        // The bracket is how far the node's bottom lies from its pivot. With the bottom at 4, the
        // pivot at 5 and ground at 10, the result is 10 - (-1) = 11, which rests the bottom on the
        // ground.
        return getHeight(x, z) - (lo.y - t.y);
    }
    case PIVOT_ADJUST:
        return getHeight(x, z);
    default:
        // Other modes leave the node at its present height, taken from its own translation.
        return node->getTranslation().y;
    }
}

TerrainPatch* Terrain::getPatch(int column, int row) const
{
    if (column < 0 || row < 0 || column >= patchColumns() || row >= patchRows())
        return nullptr;
    // The same row-by-row order as in createPatches; a different one would hand out the wrong
    // patches.
    return m_patches[std::size_t(column + row * patchColumns())].get();
}

quarn::graphics::IndexBuffer* Terrain::lod(unsigned level) const
{
    return level < unsigned(LOD_COUNT) ? m_lodIndexBuffers[level].get() : nullptr;
}

// ---- influences ----

TerrainInfluence** Terrain::cell(int column, int row)
{
    // Cells lie between heixels, so there is one less per side. On an empty height map this is -1,
    // and every column is refused before the list is indexed.
    const int cells = HeightMap::getWidth() - 1;
    if (column < 0 || row < 0 || column >= cells || row >= HeightMap::getHeight() - 1)
        return nullptr;
    return &m_influences[std::size_t(column) + std::size_t(row) * std::size_t(cells)];
}

TerrainInfluence* const* Terrain::cell(int column, int row) const
{
    return const_cast<Terrain*>(this)->cell(column, row);
}

void Terrain::clearInfluences()
{
    for (TerrainInfluence*& head : m_influences) {
        TerrainInfluence::releaseList(head);
        // The heads are cleared so that a second call, such as the destructor's after a resize,
        // does not release the same records twice.
        head = nullptr;
    }
}

void Terrain::markSplatDirty(const TerrainBrush* brush, int column, int row, bool create)
{
    // A patch's splat fades each cell out over half a cell, and so reads the
    // ring of cells around its own: a cell on its edge counts for the
    // neighbour beyond that edge too.
    const int cells = int(PATCH_CELLS);
    // With 32 cells, column 10 concerns patch 0 alone, while columns 31 and 32 both concern
    // patches 0 and 1. Neighbours past the terrain's edge come back null from getPatch and are
    // skipped.
    for (int patchRow = std::max(0, (row - 1) / cells); patchRow <= (row + 1) / cells; ++patchRow)
        for (int patchColumn = std::max(0, (column - 1) / cells); patchColumn <= (column + 1) / cells; ++patchColumn) {
            TerrainPatch* patch = getPatch(patchColumn, patchRow);
            if (!patch)
                continue;
            if (create)
                patch->addSplat(brush);
            else
                patch->markSplatDirty(brush);
        }
}

void Terrain::setInfluence(TerrainBrush&, int, int, float, bool) {}

// Adds to one brush's weight in a cell and makes room by lowering the others. A cell outside the
// terrain is ignored. A brush that reaches 1 takes the cell alone, one that falls to 0 leaves it,
// and otherwise the excess over 1 is shared among the other brushes.
void Terrain::addInfluence(TerrainBrush& brush, int column, int row, float amount)
{
    TerrainInfluence** head = cell(column, row);
    if (!head)
        return;
    TerrainInfluence* record = *head;
    while (record && record->brush != &brush)
        record = record->next;
    if (!record) {
        // The new record starts at 0 so that the sum below works for old and new brushes alike. A
        // negative amount for a brush the cell lacks makes a record that is unlinked again further
        // down.
        record = TerrainInfluence::acquire(&brush, 0.0f);
        record->next = *head;
        *head = record;
    }
    record->weight += amount;
    // Painting a brush gives the patch a splat for it; taking weight away
    // only updates the one it has.
    markSplatDirty(&brush, column, row, amount > 0.0f);
    if (record->weight >= 1.0f) {
        for (TerrainInfluence* other = *head; other;) {
            // The next record and the brush are read before the release, after which the record is
            // no longer this cell's to read.
            TerrainInfluence* next = other->next;
            if (other != record) {
                markSplatDirty(other->brush, column, row);
                TerrainInfluence::release(other);
            }
            other = next;
        }
        record->next = nullptr;
        record->weight = 1.0f;
        *head = record;
        return;
    }
    auto unlink = [&](TerrainInfluence* victim) {
        // Walking the links rather than the records lets the first record be removed like any
        // other, with the head updated in the same step.
        for (TerrainInfluence** link = head; *link; link = &(*link)->next)
            if (*link == victim) {
                *link = victim->next;
                TerrainInfluence::release(victim);
                return;
            }
    };
    if (record->weight <= 0.0f) {
        unlink(record);
        return;
    }
    float sum = 0.0f;
    int count = 0;
    for (TerrainInfluence* r = *head; r; r = r->next) {
        sum += r->weight;
        ++count;
    }
    if (sum <= 1.0f || count < 2)
        return;
    // Two brushes at 0.6 and 0.3: adding 0.3 to the first makes 0.9 and a sum of 1.2, so the
    // second drops by 0.2 to 0.1. With three brushes each of the other two would give up half the
    // excess. The count of at least 2 keeps the divisor above 0.
    const float excess = (sum - 1.0f) / float(count - 1);
    for (TerrainInfluence* other = *head; other;) {
        TerrainInfluence* next = other->next;
        if (other != record) {
            other->weight -= excess;
            // A brush pushed out of the cell leaves its splat there too.
            markSplatDirty(other->brush, column, row);
            if (other->weight <= 0.0f)
                unlink(other);
        }
        other = next;
    }
}

// A cell outside the terrain and a brush not present in the cell both read as 0.
float Terrain::getInfluence(const TerrainBrush& brush, int column, int row) const
{
    TerrainInfluence* const* head = cell(column, row);
    if (!head)
        return 0.0f;
    for (const TerrainInfluence* r = *head; r; r = r->next)
        if (r->brush == &brush)
            return r->weight;
    return 0.0f;
}

// ---- bounds and culling ----

void Terrain::getBoundingBox(Vector& minimum, Vector& maximum)
{
    // Patch heights and the node's place reach the cache through the node's
    // dirty bits; the patches are read only after such a change.
    if (m_dirtyFlags & DIRTY_BOUNDING_BOX) {
        const Vector t = translationAbsolute();
        float y0 = 0.0f, y1 = 0.0f;
        bool first = true;
        for (auto& patch : m_patches) {
            Vector lo, hi;
            patch->getExtent(lo, hi);
            // The first patch sets both limits; starting from 0 would stretch the box of a terrain
            // lying between 50 and 60 down to 0.
            y0 = first ? lo.y : std::min(y0, lo.y);
            y1 = first ? hi.y : std::max(y1, hi.y);
            first = false;
        }
        // The patches' heights are the terrain's own: a raised terrain
        // bounds (and culls) at its height.
        m_boxMin = Vector(t.x - getExtentX() / 2, t.y + y0, t.z - getExtentY() / 2, 1.0f);
        m_boxMax = Vector(t.x + getExtentX() / 2, t.y + y1, t.z + getExtentY() / 2, 1.0f);
        m_dirtyFlags &= ~std::uint32_t(DIRTY_BOUNDING_BOX);
    }
    minimum = m_boxMin;
    maximum = m_boxMax;
}

float Terrain::getBoundingSphere(Vector& center)
{
    if (m_dirtyFlags & DIRTY_BOUNDING_SPHERE) {
        Vector lo, hi;
        // The box call refreshes the box if that is stale too, so the sphere is always drawn from
        // current corners. Its radius is half the box's diagonal: half sides of 3, 0 and 4 give 5.
        getBoundingBox(lo, hi);
        m_sphereCenter = Vector((lo.x + hi.x) / 2, (lo.y + hi.y) / 2, (lo.z + hi.z) / 2, 1.0f);
        m_sphereRadius = (hi - m_sphereCenter).length();
        m_dirtyFlags &= ~std::uint32_t(DIRTY_BOUNDING_SPHERE);
    }
    center = m_sphereCenter;
    return m_sphereRadius;
}

void Terrain::traverseCull(Visitor& visitor, const quarn::math::Frustum& frustum)
{
    // The terrain itself is visited before any of its patches, and even without a quad tree, where
    // nothing else follows.
    accept(visitor, 0);
    if (!m_quadTree)
        return;
    Vector lo, hi;
    getBoundingBox(lo, hi);
    for (TerrainQuadTree* cellNode : m_quadTree->query(frustum, lo.y, hi.y, translationAbsolute())) {
        // An inner cell that crosses the frustum's border hands over only its straddlers; leaves
        // and cells with a clear verdict hand over all their nodes.
        const bool whole = cellNode->isLeaf() || cellNode->code() != quarn::math::Frustum::CLASSIFICATION_INTERSECTING;
        for (const auto& node : whole ? cellNode->nodes() : cellNode->straddlers()) {
            int code = cellNode->code();
            // A clear verdict for the cell holds for its nodes and saves a test per patch. In a
            // crossing cell a node may still be fully inside or outside, so its own box decides
            // the code.
            if (code == quarn::math::Frustum::CLASSIFICATION_INTERSECTING) {
                Vector a, b;
                node->getBoundingBox(a, b);
                code = frustum.classifyBox(a, b);
            }
            node->accept(visitor, code);
        }
    }
}

} // namespace quarn::objects
