/*
 * Loads a texture named by a model and turns two expected failures, a missing file and an unknown
 * format, into a warning and a null result. Other exceptions reach the caller.
 */
#include "quarn/graphics/referencedtexture.h"

#include "quarn/assets/assetname.h"
#include "quarn/assets/unknownfileformatexception.h"
#include "quarn/core/exception.h"
#include "quarn/core/logger.h"
#include "quarn/io/ioexception.h"

namespace quarn::graphics {

TextureRefPtr loadReferencedTexture(const std::string& name)
{
    try {
        // Thrown inside the try block, so a refused name ends like a missing file.
        if (!quarn::assets::isServableName(name))
            QUARN_THROW(quarn::io::FileNotFoundException, name);
        return Texture::loadFromFileWithFlags(name, 0);
    } catch (const quarn::io::FileNotFoundException& error) {
        QUARN_LOG(LOG_WARNING) << error.what() << std::endl;
    } catch (const quarn::assets::UnknownFileFormatException& error) {
        QUARN_LOG(LOG_WARNING) << error.what() << std::endl;
    }
    return nullptr;
}

} // namespace quarn::graphics
