// Parses arbitrary bytes as an XML document, then walks and writes the tree.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "quarn/core/debug/stacktrace.h"
#include "quarn/io/binaryioexception.h"
#include "quarn/modules/tinyxml/tinyxmldocument.h"

namespace {

// Malformed input is answered with exceptions by the thousand; a stack trace
// for each would only slow the search.
const bool g_stackTracesOff = (quarn::core::debug::StackTrace::enabled = false, true);

void visit(const quarn::io::XMLNode& node)
{
    for (const quarn::io::XMLNodeRefPtr& child : node.getChildren()) {
        if (auto* element = dynamic_cast<quarn::io::XMLElement*>(child.get())) {
            element->getText();
            element->getAttribute("id");
        }
        visit(*child);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    quarn::tinyxml::TinyXmlDocumentRefPtr document(new quarn::tinyxml::TinyXmlDocument);
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    try {
        document->load(in);
    } catch (const quarn::io::ContentException&) {
        return 0;
    }
    visit(*document);
    document->findElement("value");
    std::ostringstream out;
    document->write(out);
    return 0;
}
