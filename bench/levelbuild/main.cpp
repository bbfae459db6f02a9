// The level build rows with the cache's ratio to the scene it was written
// from (the cache is there to load far faster, so the ratio is well below
// one), also each measured alone in a fresh process: a load's figure
// depends on the heap an earlier row left behind.
#include "bench/ratioreporter.h"

int main(int argc, char** argv)
{
    const quarnbench::RatioPairs pairs = {{"LoadFromCache/1000", "LoadFromScene/1000"},
                                          {"LoadFromCache/10000", "LoadFromScene/10000"}};
    return quarnbench::runWithRatios(argc, argv, pairs, false, pairs);
}
