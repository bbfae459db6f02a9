#pragma once

#include "quarn/io/xmldocument.h"

namespace quarn::serialize {

// A new, empty document of the registered XML implementation; the module
// "tinyxml" is loaded when none is registered yet, and linked in as a last
// resort.
quarn::io::XMLDocumentRefPtr createXMLDocument();

} // namespace quarn::serialize
