/*
 * Carries a texture file name from the scene's nodes to unit 0 of a shader. initFromMayaNode
 * follows the connection on "c" to a file node and stores that node's "ftn" text in the
 * parameters, and buildShader later loads it. The path helpers reduce the stored name to its last
 * part and decide which names may be loaded at all.
 */
#include "quarn/modules/maya/lambertmaterial.h"

#include <algorithm>

#include "quarn/core/logger.h"
#include "quarn/graphics/shader.h"
#include "quarn/graphics/texture.h"
#include "quarn/graphics/texturestate.h"
#include "quarn/io/ioexception.h"
#include "quarn/modules/maya/attributes/stringattribute.h"
#include "quarn/modules/maya/mayaimportcontext.h"
#include "quarn/modules/maya/mayanode.h"

namespace quarn::maya {

namespace {

std::string normalised(std::string path)
{
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

// "art\wood.png" gives "wood.png"; a path ending in a slash gives an empty name, which isAssetName
// refuses.
std::string bareName(const std::string& path)
{
    const std::string n = normalised(path);
    const std::size_t slash = n.rfind('/');
    return slash == std::string::npos ? n : n.substr(slash + 1);
}

// A name a scene file gives may only name an asset: no absolute path, no
// drive and no step out of the asset folders.
bool isAssetName(const std::string& path)
{
    const std::string n = normalised(path);
    if (n.empty() || n.front() == '/' || n.find(':') != std::string::npos)
        return false;
    std::size_t start = 0;
    // Whole segments are compared, so "a/../b" is refused while "a..b" passes. After the last
    // segment start becomes size + 1, which ends the loop.
    while (start <= n.size()) {
        std::size_t end = n.find('/', start);
        if (end == std::string::npos)
            end = n.size();
        if (n.compare(start, end - start, "..") == 0)
            return false;
        start = end + 1;
    }
    return true;
}

} // namespace

void LambertMaterial::setColorTextureFilename(const std::string& fileName)
{
    if (m_parameters.colorTextureFilename == fileName)
        return;
    m_parameters.colorTextureFilename = fileName;
    setDirty();
}

void LambertMaterial::initFromMayaNode(const MayaNode& node, const MayaImportContext& context)
{
    // If a link of this chain is missing, the file name held so far stays as it is.
    if (const MayaAttribute* color = node.findAttribute("c"))
        if (const MayaNode* file = context.findNode(MayaNode::TYPE_FILE, color->connectedNode))
            if (auto* name = static_cast<StringAttribute*>(file->getAttribute("ftn", ATTRIBUTE_STRING)))
                setColorTextureFilename(name->value);
    setDirty();
}

void LambertMaterial::buildShader(quarn::graphics::Shader& shader)
{
    const std::string& stored = m_parameters.colorTextureFilename;
    // An empty name clears unit 0 only on an existing texture state; none is created just to hold
    // a null texture.
    if (stored.empty()) {
        if (quarn::graphics::TextureState* state = shader.getTextureState())
            state->setTexture(0, nullptr);
        return;
    }
    quarn::graphics::TextureRefPtr texture;
    const std::string bare = bareName(stored);
    try {
        // Throwing the loader's own exception type sends a refused bare name down the same
        // fallback as a missing file. For "C:/art/wood.png", "wood.png" is tried first; if that is
        // not found, the colon rules out the stored path and the first exception goes on to the
        // caller.
        if (!isAssetName(bare))
            QUARN_THROW(quarn::io::FileNotFoundException, bare);
        texture = quarn::graphics::Texture::loadFromFileWithFlags(bare, 0);
    } catch (const quarn::io::FileNotFoundException&) {
        if (!isAssetName(stored))
            throw;
        texture = quarn::graphics::Texture::loadFromFileWithFlags(stored, 0);
    }
    if (texture)
        shader.getOrCreateTextureState()->setTexture(0, texture);
}

} // namespace quarn::maya
