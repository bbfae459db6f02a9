/*
 * Converts Cal3D assets by way of two scratch files: build() writes the source bytes to one, the
 * subclass's convert() loads it and saves the other, and that is streamed into the target.
 * convert() returns false when loading failed and reports saving through its flag, which lets
 * build() name the source or the target in its exception. The scratch folder goes away on every
 * way out of build(), exceptions included.
 */
#include "quarn/modules/cal3d/cal3dassetbuilder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>

#include <cal3d/coreanimation.h>
#include <cal3d/corematerial.h>
#include <cal3d/coremesh.h>
#include <cal3d/coreskeleton.h>
#include <cal3d/loader.h>
#include <cal3d/saver.h>

#include "quarn/core/exception.h"
#include "quarn/core/sourcelocation.h"
#include "quarn/io/binaryioexception.h"
#include "quarn/modules/cal3d/cal3dbuffer.h"
#include "quarn/modules/cal3d/cal3dexception.h"
#include "quarn/modules/cal3d/cal3dmodelguard.h"

namespace quarn::cal3d {

namespace {

// Cal3D reads XML and writes files only by name: both sides pass through a
// private folder that is removed afterwards.
class ScratchFolder
{
public:
    ScratchFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "quarn-cal3d-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so the pattern holds the real folder name
        // afterwards.
        if (!mkdtemp(pattern.data()))
            QUARN_THROW(quarn::core::Exception, "Cal3D: Couldn't create a scratch folder");
        m_path = pattern;
    }
    ~ScratchFolder()
    {
        // The overload with an error code does not throw; this destructor may run while an
        // exception is unwinding, where a second one would end the program.
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    // Two owners of one path would let the first to die remove the folder under the other.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::string file(const std::string& name) const { return (m_path / name).string(); }

private:
    std::filesystem::path m_path;
};

// The flag is left untouched when loading fails, so the caller has to initialise it. The loaded
// object stays owned by the smart pointer here; the saver only borrows the raw pointer.
template <class Loaded, class Load, class Save>
bool convertWith(const std::string& sourcePath, const std::string& targetPath, bool& saved, Load load, Save save)
{
    Loaded loaded = load(sourcePath);
    if (!loaded)
        return false;
    saved = save(targetPath, loaded.get());
    return true;
}

} // namespace

void Cal3DAssetBuilder::build(quarn::assets::Asset& source, quarn::assets::Asset& target)
{
    const std::string bytes = loadAssetToBuffer(source);
    ScratchFolder scratch;
    // Cal3D tells XML from binary by the extension, so the scratch names carry the builder's own.
    // The source is read in the format of the first listed extension, and that list must not be
    // empty.
    const std::string sourcePath = scratch.file("source." + getSourceExtensions().front());
    const std::string targetPath = scratch.file("target." + getTargetExtension());
    {
        // The block closes the stream before convert() runs; until then the last bytes could sit
        // in its buffer and Cal3D would read a shortened file.
        std::ofstream out(sourcePath, std::ios::binary);
        out.write(bytes.data(), std::streamsize(bytes.size()));
        if (!out)
            throw quarn::io::FileWriteException(QUARN_SOURCE_POSITION);
    }
    bool saved = false;
    if (!convert(sourcePath, targetPath, saved))
        QUARN_THROW(Cal3DException, source.getDescription().getName());
    std::ifstream in(targetPath, std::ios::binary);
    if (!saved || !in || !target.getStream())
        QUARN_THROW(Cal3DException, target.getDescription().getName());
    std::ostream output(target.getStream());
    // Inserting an empty file sets the fail bit, so an empty result is reported as an error of the
    // target. The flush brings out late write errors before the check.
    output << in.rdbuf();
    output.flush();
    if (!output)
        QUARN_THROW(Cal3DException, target.getDescription().getName());
}

bool Cal3DAnimationAssetBuilder::convert(const std::string& sourcePath, const std::string& targetPath, bool& saved)
{
    CalCoreAnimationPtr animation = CalLoader::loadCoreAnimation(sourcePath);
    if (!animation)
        return false;
    saved = CalSaver::saveCoreAnimation(targetPath, animation.get());
    // Needs the tracks' animation still held and already saved, a step convertWith() has no place
    // for. It runs whether or not saving succeeded.
    freeTracks(*animation);
    return true;
}

bool Cal3DMaterialAssetBuilder::convert(const std::string& sourcePath, const std::string& targetPath, bool& saved)
{
    return convertWith<CalCoreMaterialPtr>(
        sourcePath, targetPath, saved, [](const std::string& path) { return CalLoader::loadCoreMaterial(path); },
        [](const std::string& path, CalCoreMaterial* material) { return CalSaver::saveCoreMaterial(path, material); });
}

bool Cal3DMeshAssetBuilder::convert(const std::string& sourcePath, const std::string& targetPath, bool& saved)
{
    return convertWith<CalCoreMeshPtr>(
        sourcePath, targetPath, saved,
        [](const std::string& path) {
            // The mode is static in CalLoader and outlives this call. Flags left from another
            // load, such as the one inverting V coordinates, would alter the mesh on its way
            // through.
            CalLoader::setLoadingMode(0);
            return CalLoader::loadCoreMesh(path);
        },
        [](const std::string& path, CalCoreMesh* mesh) { return CalSaver::saveCoreMesh(path, mesh); });
}

bool Cal3DSkeletonAssetBuilder::convert(const std::string& sourcePath, const std::string& targetPath, bool& saved)
{
    return convertWith<CalCoreSkeletonPtr>(
        sourcePath, targetPath, saved, [](const std::string& path) { return CalLoader::loadCoreSkeleton(path); },
        [](const std::string& path, CalCoreSkeleton* skeleton) { return CalSaver::saveCoreSkeleton(path, skeleton); });
}

} // namespace quarn::cal3d
