/*
 * Turns a source asset into a binary scene file: the source is imported into a fresh Scene by its
 * extension, the optional visitor walks that scene, and the result is serialized to the target.
 * Import and writing run inside labelled, the visitor does not, so its exceptions pass on
 * unchanged.
 */
#include "quarn/scene/sceneassetbuilder.h"

#include <ostream>

#include "quarn/assets/importer.h"
#include "quarn/io/ioexception.h"
#include "quarn/objects/mesh.h"
#include "quarn/scene/scene.h"
#include "quarn/scene/scopedserializer.h"
#include "quarn/serialize/binarysavetoken.h"

namespace quarn::scene {

namespace {

// IO errors without a file name are labelled with the source's path.
template <class F>
void labelled(const quarn::assets::Asset& source, F&& work)
{
    try {
        work();
    } catch (quarn::io::IOException& e) {
        if (e.getFileName().empty())
            e.setFileName(source.getDescription().getPath());
        // Rethrows the caught object itself, so the derived exception type and the name just set
        // both reach the caller.
        throw;
    }
}

} // namespace

SceneAssetBuilder::SceneAssetBuilder()
{
    setEnabled(true);
    setQuery(nullptr);
    setSpaceReplacement(' ');
}

SceneAssetBuilder::~SceneAssetBuilder() = default;

void SceneAssetBuilder::setVisitor(quarn::objects::Visitor* visitor)
{
    if (m_visitor.get() != visitor)
        m_visitor = visitor;
}

bool SceneAssetBuilder::acceptsSource(quarn::assets::Asset& source) const
{
    return AssetBuilder::acceptsSource(source) && quarn::assets::Importer::hasImporterFor(source.getExtension());
}

void SceneAssetBuilder::build(quarn::assets::Asset& source, quarn::assets::Asset& target)
{
    // Counted from the start, so the scene is released when the import, the visitor or the write
    // throws.
    SceneRefPtr scene(new Scene);
    labelled(source, [&] {
        source.open(std::ios::in | std::ios::binary);
        std::istream in(source.getStream());
        quarn::assets::Importer::import(in, scene.get(), source.getExtension());
    });
    if (m_visitor) {
        m_visitor->begin(scene.get());
        scene->traverse(*m_visitor, 1);
        m_visitor->end();
    }
    labelled(source, [&] {
        // Both serializer holders are locals and end with this step, also when saving throws.
        ScopedSerializer mesh(quarn::reflect::TypeInfoPtr::of<quarn::objects::Mesh>(),
                              createSerializerByName("quarn::visuals::MeshSerializer"));
        ScopedGraphicsSerializers graphics;
        std::ostream out(target.getStream());
        quarn::serialize::BinarySaveToken token;
        quarn::serialize::Serializer::saveToStream(out, quarn::reflect::Value(scene.get()), token);
        // Buffered bytes may fail only when they are pushed out, so the state is tested after the
        // flush.
        out.flush();
        if (!out)
            QUARN_THROW(quarn::io::IOException, "Could not write scene", std::string());
    });
}

} // namespace quarn::scene
