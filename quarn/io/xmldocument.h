#pragma once

#include <istream>
#include <string>

#include "quarn/io/xmlelement.h"
#include "quarn/io/xmlnode.h"

namespace quarn::io {

class XMLDocument;
using XMLDocumentRefPtr = quarn::core::RefPtr<XMLDocument>;

// An XML document: its children are the top-level elements. Parsing is left
// to an implementation; writing is done here, the same for every one.
class XMLDocument : public XMLNode
{
public:
    // A new element of this document, not attached anywhere yet.
    virtual XMLElementRefPtr createElement(const std::string& name) = 0;
    // Reads the whole stream and appends its top-level elements. Malformed
    // input throws quarn::io::ContentException.
    virtual bool load(std::istream& in) = 0;
    bool parse(std::istream& in) { return load(in); }

    // The document's name is fixed.
    void setName(const std::string& name) override;
    std::string getName() const override;

    // The prolog, the document type when there is one (getValue) and the root element.
    void write(std::ostream& out, const std::string& indent = std::string()) const override;

    // The first child when it is an element.
    XMLElementRefPtr getRootElement() const;
};

} // namespace quarn::io
