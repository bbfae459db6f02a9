#include "quarn/reflectors/lzma/lzmareflector.h"

// Registration logs, possibly before any other file has set up the standard
// streams; including them here makes sure they exist first.
#include <iostream>

#include "quarn/modules/lzma/sevenziparchive.h"
#include "quarn/reflect/reflector.h"

namespace quarn::lzmareflectors {

void reflectSevenZipArchive()
{
    quarn::reflect::Reflector<quarn::lzma::SevenZipArchive>("quarn::lzma::SevenZipArchive")
        .base<quarn::io::Archive>()
        .constructor();
}

} // namespace quarn::lzmareflectors
