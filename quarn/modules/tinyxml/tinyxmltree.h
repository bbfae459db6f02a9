#pragma once

#include <tinyxml.h>

#include "quarn/core/refcounted.h"
#include "quarn/core/refptr.h"

namespace quarn::tinyxml {

// One parsed TinyXML document, shared by the engine document that parsed it
// and by every element wrapper pointing into it, so that the tree lives as
// long as the last of them.
class TinyXmlTree : public quarn::core::RefCounted
{
public:
    TiXmlDocument& document() { return m_document; }
    const TiXmlDocument& document() const { return m_document; }

private:
    TiXmlDocument m_document;
};

using TinyXmlTreeRefPtr = quarn::core::RefPtr<TinyXmlTree>;

} // namespace quarn::tinyxml
