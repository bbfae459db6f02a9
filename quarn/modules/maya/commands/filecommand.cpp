#include "quarn/modules/maya/commands/filecommand.h"

#include <algorithm>
#include <istream>

#include "quarn/assets/assetmanager.h"
#include "quarn/assets/assetname.h"
#include "quarn/core/logger.h"
#include "quarn/io/filepath.h"
#include "quarn/modules/maya/mayaasciiparser.h"
#include "quarn/modules/maya/mayaimportcontext.h"
#include "quarn/modules/maya/referencecache.h"

namespace quarn::maya {

namespace {

using quarn::assets::AssetManager;
using quarn::assets::AssetRefPtr;

// Deeper nesting than this is taken for a cycle under names that differ.
const std::size_t MAX_REFERENCE_DEPTH = 32;

// Scenes name their references as they lay on the author's disk; the path is
// tried as written when it is a relative name inside the assets, then by
// its file name alone. Nothing outside the assets is opened.
AssetRefPtr openReference(const std::string& path)
{
    AssetManager& manager = AssetManager::instanceMutable();
    if (quarn::assets::isServableName(path))
        if (AssetRefPtr asset = manager.openSourceAsset(path))
            return asset;
    std::string fileName = quarn::io::FilePath::getFilename(quarn::io::FilePath::normalize(path));
    if (fileName.empty() || !quarn::assets::isServableName(fileName))
        return nullptr;
    // The scene text itself: the scene builder would hand out the binary
    // scene built from it.
    return manager.openSourceAsset(fileName);
}

void interpretReferenceWithoutCache(MELCommandList& commands, quarn::assets::Asset& asset,
                                    MayaImportContext& context, const std::string& nameSpace)
{
    const std::string& name = asset.getDescription().getName();
    QUARN_LOG(LOG_INFO) << "Parsing reference file '" << name << "'" << std::endl;
    std::istream stream(asset.getStream());
    if (!isMayaASCII(stream))
        QUARN_THROW(quarn::core::Exception, "Reference '" + name + "' is not a Maya ASCII file!");
    parseMayaASCII(commands, stream);
    runMELCommands(commands, context, &nameSpace);
}

// Marks a reference as being read for as long as it is.
class OpenReference
{
public:
    OpenReference(MayaImportContext& context, const std::string& name) : m_context(context)
    {
        m_context.openReferences.push_back(name);
    }
    ~OpenReference() { m_context.openReferences.pop_back(); }

    OpenReference(const OpenReference&) = delete;
    OpenReference& operator=(const OpenReference&) = delete;

private:
    MayaImportContext& m_context;
};

} // namespace

MayaNode* FileCommand::interpret(MayaImportContext& context, MayaNode* current, const std::string*)
{
    if (!hasFlag("rdi"))
        return current;
    std::string path = getStringArgument(0);
    if (hasFlag("dr")) {
        QUARN_LOG(LOG_INFO) << "Skipping deactivated reference '" << path << std::endl;
        return current;
    }
    AssetRefPtr asset = openReference(path);
    if (!asset || !asset->getStream()) {
        QUARN_LOG(LOG_WARNING) << "Referenced file not found: " << path << std::endl;
        return current;
    }
    // The reference's own namespace, not joined to the one this file is read in.
    std::string nameSpace = getFlagString("ns");
    const std::string name = asset->getDescription().getName();
    const std::vector<std::string>& open = context.openReferences;
    if (std::find(open.begin(), open.end(), name) != open.end() || open.size() >= MAX_REFERENCE_DEPTH) {
        QUARN_LOG(LOG_ERROR) << "Refusing recursive reference '" << name << "'!" << std::endl;
        return current;
    }
    OpenReference reading(context, name);

    if (!context.referenceCache) {
        MELCommandList commands;
        interpretReferenceWithoutCache(commands, *asset, context, nameSpace);
        return current;
    }
    auto cached = context.referenceCache->lists.find(name);
    if (cached != context.referenceCache->lists.end()) {
        runMELCommands(cached->second, context, &nameSpace);
        return current;
    }
    MELCommandList commands;
    interpretReferenceWithoutCache(commands, *asset, context, nameSpace);
    context.referenceCache->lists[name] = std::move(commands);
    return current;
}

} // namespace quarn::maya
