#pragma once

#include <istream>
#include <string>
#include <tinyxml.h>

#include "quarn/core/refcounted.h"
#include "quarn/core/refptr.h"

namespace quarn::tinyxml {

class TinyXmlTree;
using TinyXmlTreeRefPtr = quarn::core::RefPtr<TinyXmlTree>;

// One parsed TinyXML document, shared by the engine document that parsed it
// and by every element wrapper pointing into it, so that the tree lives as
// long as the last of them.
class TinyXmlTree : public quarn::core::RefCounted
{
public:
    TiXmlDocument& document() { return m_document; }
    const TiXmlDocument& document() const { return m_document; }

    // Reads the whole stream into a new tree whose document carries the
    // given value. Malformed input throws quarn::io::ContentException
    // "TinyXml parser error: ...". Readers that walk TinyXML's elements
    // themselves start here, without an engine document over the tree.
    static TinyXmlTreeRefPtr parse(std::istream& in, const std::string& documentValue = std::string());
    // The two steps of parse: the rest of the stream with the zeros TinyXML
    // needs after it, and the parse of such a text.
    static std::string readText(std::istream& in);
    static TinyXmlTreeRefPtr parseText(const std::string& text, const std::string& documentValue = std::string());

private:
    TiXmlDocument m_document;
};

} // namespace quarn::tinyxml
