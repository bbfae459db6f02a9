#pragma once

namespace quarn::tinyxmlreflectors {

// Registers quarn::tinyxml::TinyXmlDocument as an implementation of quarn::io::XMLDocument.
void reflectTinyXmlDocument();

} // namespace quarn::tinyxmlreflectors
