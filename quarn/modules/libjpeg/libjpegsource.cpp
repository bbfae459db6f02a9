/*
 * Implements a libjpeg data source that reads a std::istream in blocks. installStreamSource hooks
 * the callbacks into the decompressor, and the library then calls fillInputBuffer whenever its
 * buffer runs out. The buffer, the stream pointer and the start flag live in one StreamSource,
 * which the callbacks find again through decompressor->src.
 */
#include "quarn/modules/libjpeg/libjpegsource.h"

#include <jerror.h>

namespace quarn::libjpeg {

namespace {

constexpr std::size_t BUFFER_BYTES = 4096;

// pub must stay first, because src points at it and sourceOf casts that pointer to the whole
// struct. The memory comes from the library's pool without a constructor call, so the members must
// be plain data.
struct StreamSource
{
    jpeg_source_mgr pub;
    std::istream* stream;
    bool startOfFile;
    JOCTET buffer[BUFFER_BYTES];
};

StreamSource& sourceOf(j_decompress_ptr decompressor)
{
    return *reinterpret_cast<StreamSource*>(decompressor->src);
}

void initSource(j_decompress_ptr decompressor)
{
    sourceOf(decompressor).startOfFile = true;
}

// Never throws: the library's error exit may jump over this frame.
std::streamsize readSome(std::istream& stream, JOCTET* buffer)
{
    try {
        stream.read(reinterpret_cast<char*>(buffer), std::streamsize(BUFFER_BYTES));
        // A short read near the end sets the fail bit but still reports its bytes here; the call
        // after it gets 0.
        return stream.gcount();
    } catch (...) {
        return 0;
    }
}

boolean fillInputBuffer(j_decompress_ptr decompressor)
{
    StreamSource& source = sourceOf(decompressor);
    std::streamsize count = readSome(*source.stream, source.buffer);
    if (count <= 0) {
        // ERREXIT does not return: it ends in the error manager's longjmp.
        if (source.startOfFile)
            ERREXIT(decompressor, JERR_INPUT_EMPTY);
        WARNMS(decompressor, JWRN_JPEG_EOF);
        source.buffer[0] = JOCTET(0xFF);
        source.buffer[1] = JOCTET(JPEG_EOI);
        count = 2;
    }
    source.pub.next_input_byte = source.buffer;
    source.pub.bytes_in_buffer = std::size_t(count);
    source.startOfFile = false;
    return TRUE;
}

void skipInputData(j_decompress_ptr decompressor, long count)
{
    if (count <= 0)
        return;
    StreamSource& source = sourceOf(decompressor);
    // Skips across refills: for 10000 bytes with 1000 buffered, three full refills of 4096 leave
    // 808 to skip and then 3288 unread. Past the end, each refill supplies the 2-byte marker, so
    // the loop still finishes.
    while (std::size_t(count) > source.pub.bytes_in_buffer) {
        count -= long(source.pub.bytes_in_buffer);
        fillInputBuffer(decompressor);
    }
    source.pub.next_input_byte += count;
    source.pub.bytes_in_buffer -= std::size_t(count);
}

// Bytes read ahead into the buffer are not given back, so the stream may stand beyond the end of
// the JPEG data.
void termSource(j_decompress_ptr) {}

} // namespace

void installStreamSource(j_decompress_ptr decompressor, std::istream& stream)
{
    // Permanent pool memory lasts until the decompressor is destroyed, so a source installed
    // earlier is used again.
    if (!decompressor->src) {
        decompressor->src = static_cast<jpeg_source_mgr*>((*decompressor->mem->alloc_small)(
            reinterpret_cast<j_common_ptr>(decompressor), JPOOL_PERMANENT, sizeof(StreamSource)));
    }
    StreamSource& source = sourceOf(decompressor);
    source.pub.init_source = initSource;
    source.pub.fill_input_buffer = fillInputBuffer;
    source.pub.skip_input_data = skipInputData;
    source.pub.resync_to_restart = jpeg_resync_to_restart;
    source.pub.term_source = termSource;
    // An empty buffer makes the library call fillInputBuffer for its first byte.
    source.pub.bytes_in_buffer = 0;
    source.pub.next_input_byte = nullptr;
    source.stream = &stream;
    source.startOfFile = true;
}

} // namespace quarn::libjpeg
