/*
 * Converts an image asset to DDS by importing it, passing it through the virtual prepareImage step
 * and exporting the result to the target's stream. The cube-map builder replaces only that middle
 * step.
 */
#include "quarn/modules/dds/ddsassetbuilder.h"

#include <istream>
#include <ostream>

#include "quarn/assets/importer.h"
#include "quarn/graphics/cubemap.h"
#include "quarn/graphics/filters/mipmapgenerator.h"
#include "quarn/io/ioexception.h"
#include "quarn/modules/dds/ddsexporter.h"

namespace quarn::dds {

void DDSAssetBuilder::prepareImage(quarn::graphics::ImageRefPtr& image)
{
    if (m_generateMipmaps && image->getFormat().getMipCount() == 0)
        quarn::graphics::filters::MipmapGenerator().apply(*image);
}

void DDSCubeMapAssetBuilder::prepareImage(quarn::graphics::ImageRefPtr& image)
{
    // The cross is cut into faces before the base class makes mipmaps; the other way round, the
    // levels would be computed from the whole cross. Assigning to the reference hands the cube to
    // build.
    quarn::graphics::ImageRefPtr cube(new quarn::graphics::Image);
    quarn::graphics::CubeMap::loadCubeMapFromCross(*cube, *image);
    image = cube;
    DDSAssetBuilder::prepareImage(image);
}

void DDSAssetBuilder::build(quarn::assets::Asset& source, quarn::assets::Asset& target)
{
    // Tracks whose name an exception without a file name receives: the source up to and including
    // prepareImage, the target from then on.
    quarn::assets::Asset* current = &source;
    try {
        // Read from the start, whatever the asset was opened for.
        source.close();
        source.open(std::ios::in | std::ios::binary);
        std::istream input(source.getStream());
        quarn::graphics::ImageRefPtr image(new quarn::graphics::Image);
        quarn::assets::Importer::import(input, image.get(), source.getExtension());
        prepareImage(image);
        current = &target;
        std::ostream output(target.getStream());
        DDSExporter().exportStream(output, *image);
        output.flush();
    } catch (quarn::io::IOException& e) {
        if (e.getFileName().empty())
            e.setFileName(current->getDescription().getName());
        // Rethrows the caught object itself, so its derived type and the name just set both reach
        // the caller.
        throw;
    }
}

} // namespace quarn::dds
