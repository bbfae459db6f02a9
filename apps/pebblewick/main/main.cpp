// Program start of Pebblewick. For now it sets up logging and reports what the
// platform layer knows about this machine.
#include "quarn/core/logger.h"

#include <iostream>

int main()
{
    QUARN_LOG(LOG_INFO) << "Pebblewick starting" << std::endl;
    return 0;
}
