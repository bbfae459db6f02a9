/*
 * Reads a length-prefixed string, checking the length against a limit before the text is resized
 * to it.
 */
#include "quarn/serialize/binarystring.h"

#include "quarn/io/binaryio.h"

namespace quarn::serialize {

void readBinaryString(std::istream& in, std::string& text, std::uint64_t limit)
{
    const std::uint32_t length = quarn::io::readValue<std::uint32_t>(in);
    const std::streamoff position = in.tellg();
    // With a limit of 20 and position 12 after the length, 8 bytes pass and 9 throw, reporting
    // position 8, where the length began.
    if (position < 0 || static_cast<std::uint64_t>(position) + length > limit)
        QUARN_THROW(quarn::io::ContentException, "Invalid string length " + std::to_string(length),
                    static_cast<std::int32_t>(position - 4));
    text.resize(length);
    if (length != 0) {
        in.read(text.data(), length);
        if (in.fail() || in.bad())
            throw quarn::io::FileReadException(QUARN_SOURCE_POSITION);
    }
}

} // namespace quarn::serialize
