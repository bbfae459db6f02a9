#include "quarn/reflectors/tinyxml/tinyxmlreflector.h"

// Registration logs, possibly before any other file has set up the standard
// streams; including them here makes sure they exist first.
#include <iostream>

#include "quarn/modules/tinyxml/tinyxmldocument.h"
#include "quarn/reflect/reflector.h"

namespace quarn::tinyxmlreflectors {

void reflectTinyXmlDocument()
{
    quarn::reflect::Reflector<quarn::tinyxml::TinyXmlDocument>("quarn::tinyxml::TinyXmlDocument")
        .base<quarn::io::XMLDocument>()
        .constructor();
}

} // namespace quarn::tinyxmlreflectors
