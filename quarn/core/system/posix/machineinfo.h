#pragma once

#include <cstdint>
#include <string>

namespace quarn::posix {

// Facts about the machine, read from the processor and from /proc.

// The processor's brand text, empty when the processor does not give one.
std::string readProcessorBrand();
// The processor clock in MHz from /proc/cpuinfo or cpufreq, 0 when unknown.
int readProcessorMHz();

struct MemoryFigures
{
    std::uint64_t available = 0;
    std::uint64_t total = 0;
};
// Physical memory in bytes from /proc/meminfo (zeros when unreadable).
MemoryFigures readMemoryFigures();

// Parsers over the text of the files, kept apart so they can be checked.
int parseCpuInfoMHz(const std::string& cpuinfo);
MemoryFigures parseMemInfo(const std::string& meminfo);
int parseTracerPid(const std::string& status);
int languageIndex(const std::string& locale);

} // namespace quarn::posix
