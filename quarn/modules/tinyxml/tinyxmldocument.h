#pragma once

#include <istream>
#include <string>

#include "quarn/io/xmldocument.h"
#include "quarn/modules/tinyxml/tinyxmltree.h"

namespace quarn::tinyxml {

// The XML document implemented with TinyXML. Each successful load parses
// into a fresh TinyXML tree; elements of an earlier load keep their own tree.
class TinyXmlDocument : public quarn::io::XMLDocument
{
public:
    TinyXmlDocument();
    ~TinyXmlDocument() override;

    // The document type name.
    void setValue(const std::string& value) override;
    std::string getValue() const override;

    quarn::io::XMLElementRefPtr createElement(const std::string& name) override;
    // Throws quarn::io::ContentException "TinyXml parser error: ..." for malformed input.
    bool load(std::istream& in) override;

private:
    TinyXmlTreeRefPtr m_document;
};

using TinyXmlDocumentRefPtr = quarn::core::RefPtr<TinyXmlDocument>;

} // namespace quarn::tinyxml
