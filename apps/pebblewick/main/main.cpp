// Program start of Pebblewick. For now it sets up logging and reports what the
// platform layer knows about this machine.
#include "quarn/core/logger.h"
#include "quarn/core/system/platform.h"
#include "quarn/reflect/typeregistry.h"

int main()
{
    quarn::core::Logger::instance().setVerbosity(quarn::core::Logger::LOG_INFO);
    QUARN_LOG(LOG_INFO) << "Pebblewick starting" << std::endl;

    quarn::system::Platform& platform = quarn::system::Platform::instance();
    const quarn::system::Platform::OSInfo os = platform.getOperatingSystemName();
    const quarn::system::Platform::SystemInfo& system = platform.getSystemInfo();
    QUARN_LOG(LOG_INFO) << "Operating system: " << os.version << " " << os.architecture << std::endl;
    QUARN_LOG(LOG_INFO) << "Processor: " << system.processorName << " (" << system.processorMHz << " MHz)"
                        << std::endl;
    QUARN_LOG(LOG_INFO) << "Memory: " << (os.availablePhysicalMemory >> 20) << " MB available of "
                        << (os.totalPhysicalMemory >> 20) << " MB" << std::endl;
    // The start-up list ran before main: every linked module's types are known.
    QUARN_LOG(LOG_DEBUG) << quarn::reflect::TypeRegistry::instance().types().size() << " types registered"
                         << std::endl;
    return 0;
}
