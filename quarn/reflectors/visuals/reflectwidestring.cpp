/*
 * Converts text between UTF-8 byte strings and UTF-16 strings and offers both directions to the
 * reflection layer as implicit casts. Registration adds one caster per direction; a cast reads the
 * source Value, runs the conversion function fixed as its template argument and stores the text in
 * the result Value. Neither direction reports an error, so text that cannot be decoded shows up
 * only as U+FFFD in the output.
 */
#include <string>

#include "quarn/reflect/reflector.h"
#include "quarn/reflect/registercaster.h"
#include "quarn/reflect/valuecastert.h"
#include "quarn/reflectors/visuals/visualsreflectors.h"

namespace quarn::visualsreflectors {

namespace {

constexpr char16_t REPLACEMENT = 0xFFFD;

// Malformed sequences become the replacement character, one per bad byte.
std::u16string fromUtf8(const std::string& text)
{
    std::u16string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte's top bits give the sequence length: 110 is two bytes, 1110 three, 11110
        // four. 0 marks a byte that cannot start a sequence, such as a stray continuation byte.
        const int length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
        char32_t code = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
        bool valid = length > 0 && i + length <= text.size();
        for (int k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            valid = (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3F);
        }
        if (!valid || code > 0x10FFFF || (code >= 0xD800 && code < 0xE000)) {
            out.push_back(REPLACEMENT);
            // Stepping one byte rather than the whole length lets a good character after a broken
            // sequence survive: E2 82 41 gives two replacements and then 'A'.
            ++i;
            continue;
        }
        if (code >= 0x10000) {
            // U+1F600 leaves 0xF600 here, which splits into 0x3D and 0x200 and so into D83D DE00.
            code -= 0x10000;
            out.push_back(char16_t(0xD800 + (code >> 10)));
            out.push_back(char16_t(0xDC00 + (code & 0x3FF)));
        } else {
            out.push_back(char16_t(code));
        }
        i += std::size_t(length);
    }
    return out;
}

void appendUtf8(std::string& out, char32_t code)
{
    if (code < 0x80) {
        out.push_back(char(code));
    } else if (code < 0x800) {
        out.push_back(char(0xC0 | (code >> 6)));
        out.push_back(char(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.push_back(char(0xE0 | (code >> 12)));
        out.push_back(char(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(char(0x80 | (code & 0x3F)));
    } else {
        out.push_back(char(0xF0 | (code >> 18)));
        out.push_back(char(0x80 | ((code >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(char(0x80 | (code & 0x3F)));
    }
}

// Unpaired surrogates become the replacement character.
std::string toUtf8(const std::u16string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t code = text[i];
        // The bounds test must come before the reads of text[i + 1]; a high half at the very end
        // falls through to the replacement.
        if (code >= 0xD800 && code < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
            code = 0x10000 + ((code - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (code >= 0xD800 && code < 0xE000) {
            code = REPLACEMENT;
        }
        appendUtf8(out, code);
    }
    return out;
}

template <class From, class To, To (*convert)(const From&)>
class TextCaster : public quarn::reflect::ValueCasterT<From, To>
{
public:
    TextCaster() : quarn::reflect::ValueCasterT<From, To>(quarn::reflect::ValueCaster::CAST_IMPLICIT) {}

    quarn::reflect::Value& cast(quarn::reflect::Value& result, const quarn::reflect::Value& source) const override
    {
        result = quarn::reflect::Value(convert(source.getValue<From>()));
        return result;
    }
};

} // namespace

void reflectWideString()
{
    quarn::reflect::Reflector<std::u16string>("std::u16string").constructor<>();
    quarn::reflect::registerCaster<TextCaster<std::string, std::u16string, &fromUtf8>>();
    quarn::reflect::registerCaster<TextCaster<std::u16string, std::string, &toUtf8>>();
}

} // namespace quarn::visualsreflectors
