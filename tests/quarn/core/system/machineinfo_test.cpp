/*
 * Feeds literal text in the format of the Linux /proc files to the parsers for clock, memory and
 * tracer, so those results do not depend on the machine. In the cases tested, a parser that does
 * not find its line gives 0. The language index is taken from environment variables, which are set
 * afresh for each case.
 */
#include "quarn/core/system/posix/machineinfo.h"
#include "quarn/core/system/posix/posixplatform.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/quarn/core/system/environment.h"

namespace {

using namespace quarn::posix;

TEST(MachineInfo, ProcessorClockFromCpuInfo)
{
    // The first of the two clock lines counts, and 2893.512 is rounded to 2894, not cut off.
    EXPECT_EQ(2894,
              parseCpuInfoMHz("processor\t: 0\nmodel name\t: X\ncpu MHz\t\t: 2893.512\ncpu MHz\t\t: 100\n"));
    EXPECT_EQ(0, parseCpuInfoMHz("processor\t: 0\nBogoMIPS\t: 50.00\n"));
    // The key must match as a whole: "cpu MHzz" merely begins with it.
    EXPECT_EQ(0, parseCpuInfoMHz("cpu MHzz : 12\n"));
    EXPECT_EQ(0, parseCpuInfoMHz(""));
}

TEST(MachineInfo, MemoryFromMemInfo)
{
    MemoryFigures figures =
        parseMemInfo("MemTotal:       16000 kB\nMemFree:         2000 kB\nMemAvailable:    8000 kB\n");
    // The kB figures become bytes: 16000 * 1024 = 16384000. MemAvailable is preferred to MemFree.
    EXPECT_EQ(16000u * 1024, figures.total);
    EXPECT_EQ(8000u * 1024, figures.available);
    // Old kernels have no MemAvailable line.
    EXPECT_EQ(2000u * 1024, parseMemInfo("MemTotal: 16000 kB\nMemFree: 2000 kB\n").available);
    EXPECT_EQ(0u, parseMemInfo("").total);
}

TEST(MachineInfo, TracerFromStatus)
{
    EXPECT_EQ(0, parseTracerPid("Name:\tx\nTracerPid:\t0\n"));
    EXPECT_EQ(4242, parseTracerPid("Name:\tx\nTracerPid:\t4242\n"));
    EXPECT_EQ(0, parseTracerPid(""));
    EXPECT_FALSE(isDebuggerAttached()); // tests do not run under a debugger
}

TEST(MachineInfo, UserLanguageIndex)
{
    const struct
    {
        // The first variable with a non-empty value decides, in this order, so two empty ones
        // still let "es_MX" give 4. "dex_XX" must not pass as "de".
        std::optional<std::string> all, messages, lang;
        int expected;
    } cases[] = {
        {std::nullopt, std::nullopt, "de_DE.UTF-8", 2},
        {std::nullopt, std::nullopt, "fr_FR", 1},
        {std::nullopt, std::nullopt, "it", 3},
        {std::nullopt, std::nullopt, "es_ES@euro", 4},
        {std::nullopt, std::nullopt, "en_GB.UTF-8", 0},
        {std::nullopt, std::nullopt, "C", 0},
        {std::nullopt, std::nullopt, std::nullopt, 0},
        {std::nullopt, "it_IT.UTF-8", "de_DE.UTF-8", 3},
        {"fr_CA.UTF-8", "it_IT.UTF-8", "de_DE.UTF-8", 1},
        {"", "", "es_MX", 4},
        {std::nullopt, std::nullopt, "dex_XX", 0},
    };
    for (const auto& c : cases) {
        // Made inside the loop, so each case is undone before the next one starts.
        quarn::testing::ScopedEnvironment env;
        env.set("LC_ALL", c.all);
        env.set("LC_MESSAGES", c.messages);
        env.set("LANG", c.lang);
        EXPECT_EQ(c.expected, getUserLanguage()) << c.lang.value_or("-");
    }
}

} // namespace
