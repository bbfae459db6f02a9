/*
 * Tests a name by joining it to an empty base: an IOException from joinConfined means no, other
 * exceptions pass through.
 */
#include "quarn/assets/assetname.h"

#include "quarn/io/filepath.h"
#include "quarn/io/ioexception.h"

namespace quarn::assets {

bool isServableName(const std::string& name)
{
    try {
        quarn::io::FilePath::joinConfined(std::string(), name);
        return true;
    } catch (const quarn::io::IOException&) {
        return false;
    }
}

} // namespace quarn::assets
