// Loads arbitrary bytes as a binary serialization file.
#include "fuzz/serializefuzz.h"
#include "quarn/serialize/binaryloadtoken.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    quarn::serializefuzz::loadOnce<quarn::serialize::BinaryLoadToken>(data, size);
    return 0;
}
