// Loads arbitrary bytes as an XML serialization file.
#include "fuzz/serializefuzz.h"
#include "quarn/serialize/xmlloadtoken.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    quarn::serializefuzz::loadOnce<quarn::serialize::XMLLoadToken>(data, size);
    return 0;
}
