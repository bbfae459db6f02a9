#pragma once

namespace quarn::io {

// The entity a character is written as in XML text and attribute values, so
// that any text, a map key with "&" or a quote for instance, reads back as it
// was written; null for characters written as they are.
inline const char* xmlEntityOf(char c)
{
    switch (c) {
    case '&': return "&amp;";
    case '<': return "&lt;";
    case '>': return "&gt;";
    case '"': return "&quot;";
    case '\'': return "&apos;";
    default: return nullptr;
    }
}

} // namespace quarn::io
