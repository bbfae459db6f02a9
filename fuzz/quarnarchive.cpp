/*
 * Fuzz target that runs the shared archive harness on QuarnArchive.
 */
#include "fuzz/archivefuzz.h"
#include "quarn/io/quarnarchive.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzArchive<quarn::io::QuarnArchive>(data, size);
    return 0;
}
