/*
 * Feeds each input to the LWO importer with a mesh made for that run, while a null display
 * installed during static initialization serves all runs.
 */
#include "fuzz/importfuzz.h"
#include "quarn/graphics/display.h"
#include "quarn/graphics/nulldisplay.h"
#include "quarn/modules/import/lwoimporter.h"
#include "quarn/objects/mesh.h"

namespace {

const bool g_display = (quarn::graphics::Display::setInstance(new quarn::graphics::NullDisplay), true);

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    quarn::objects::MeshRefPtr mesh(new quarn::objects::Mesh);
    quarn::import::LWOImporter importer;
    quarn::fuzz::importBytes(data, size, importer, *mesh);
    return 0;
}
