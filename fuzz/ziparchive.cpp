/*
 * Runs the fuzzArchive template over the input with ZIPArchive as the archive type.
 */
#include "fuzz/archivefuzz.h"
#include "quarn/io/ziparchive.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzArchive<quarn::io::ZIPArchive>(data, size);
    return 0;
}
