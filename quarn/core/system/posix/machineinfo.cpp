/*
 * Reads processor and memory facts from CPUID and the kernel's text files, and turns their text
 * into plain values. The readers fetch a whole file into a string and hand it to a parser; the
 * numeric parsers share fieldValue, whose -1 they turn into zero. A file that cannot be opened
 * becomes empty text, so failure reaches callers as zero or an empty string.
 */
#include "quarn/core/system/posix/machineinfo.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

#include <cstring>
#include <fstream>
#include <sstream>

namespace quarn::posix {

namespace {

std::string readFile(const char* path)
{
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The number after the first "key ... :" line, or -1.
double fieldValue(const std::string& text, const std::string& key)
{
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.compare(0, key.size(), key) != 0)
            continue;
        std::size_t colon = line.find(':', key.size());
        // Only blanks may stand between key and colon, so a longer name that merely starts with
        // the key is skipped.
        if (colon == std::string::npos || line.find_first_not_of(" \t", key.size()) != colon)
            continue;
        std::istringstream value(line.substr(colon + 1));
        double number = -1;
        if (value >> number)
            return number;
        return -1;
    }
    return -1;
}

} // namespace

std::string readProcessorBrand()
{
#if defined(__x86_64__) || defined(__i386__)
    if (static_cast<unsigned int>(__get_cpuid_max(0x80000000u, nullptr)) < 0x80000004u)
        return {};
    // Each of three leaves fills four 4-byte registers, 48 characters in all; the 49th byte of
    // brand keeps the text terminated.
    unsigned int words[12] = {};
    for (unsigned int leaf = 0; leaf < 3; ++leaf)
        __get_cpuid(0x80000002u + leaf, &words[leaf * 4], &words[leaf * 4 + 1], &words[leaf * 4 + 2],
                    &words[leaf * 4 + 3]);
    char brand[49] = {};
    std::memcpy(brand, words, 48);
    std::string text(brand);
    std::size_t end = text.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : text.substr(0, end + 1);
#else
    return {};
#endif
}

int readProcessorMHz()
{
    int mhz = parseCpuInfoMHz(readFile("/proc/cpuinfo"));
    if (mhz > 0)
        return mhz;
    std::ifstream maxFrequency("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq");
    long kiloHertz = 0;
    // cpufreq counts in kHz: 3600000 gives 3600.
    if (maxFrequency >> kiloHertz && kiloHertz > 0)
        return static_cast<int>(kiloHertz / 1000);
    return 0;
}

MemoryFigures readMemoryFigures()
{
    return parseMemInfo(readFile("/proc/meminfo"));
}

int parseCpuInfoMHz(const std::string& cpuinfo)
{
    double mhz = fieldValue(cpuinfo, "cpu MHz");
    // Rounds to the nearest: 2399.998 becomes 2400.
    return mhz > 0 ? static_cast<int>(mhz + 0.5) : 0;
}

MemoryFigures parseMemInfo(const std::string& meminfo)
{
    MemoryFigures figures;
    double total = fieldValue(meminfo, "MemTotal");
    double available = fieldValue(meminfo, "MemAvailable");
    // Older kernels lack MemAvailable; MemFree is then the nearest figure, though it leaves out
    // reclaimable cache.
    if (available < 0)
        available = fieldValue(meminfo, "MemFree");
    if (total > 0)
        figures.total = static_cast<std::uint64_t>(total) * 1024;
    if (available > 0)
        figures.available = static_cast<std::uint64_t>(available) * 1024;
    return figures;
}

int parseTracerPid(const std::string& status)
{
    double pid = fieldValue(status, "TracerPid");
    return pid > 0 ? static_cast<int>(pid) : 0;
}

int languageIndex(const std::string& locale)
{
    // de_DE.UTF-8 and de@euro both reduce to de; a bare name is kept whole.
    std::string language = locale.substr(0, locale.find_first_of("_.@"));
    if (language == "fr")
        return 1;
    if (language == "de")
        return 2;
    if (language == "it")
        return 3;
    if (language == "es")
        return 4;
    return 0;
}

} // namespace quarn::posix
