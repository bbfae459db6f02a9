// Language tables: parsing a 2 MB table and translating a 40-character text,
// each beside an anchor measured in the same run (splitting the same bytes
// into lines; widening the same text, which is what a missing text costs).
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

#include "apps/pebblewick/localization/languagetable.h"
#include "quarn/core/stringutils.h"

namespace {

using quarn::pebblewick::LanguageTable;

// The text is built on the first call and kept until the program ends, so every row of the table
// works on the same bytes.
const std::string& table2MB()
{
    static const std::string text = [] {
        std::string out = "generated table\nkey,en,de,fr\n";
        // The size is tested before a row is added, so the text ends on a whole row and passes 2
        // MiB by less than one row.
        for (int row = 0; out.size() < 2u * 1024u * 1024u; ++row) {
            const std::string n = std::to_string(row);
            // The quoted English field holds a comma, which a parser must not take for a column
            // end. The literal is split after \xBC because the c of "cke" is a hex digit and would
            // otherwise join the escape.
            out += "k" + n + ",\"Press the button, then cut the rock " + n + "\",Dr\xC3\xBC" "cke den Knopf " + n +
                   ",Appuie sur le bouton " + n + "\n";
        }
        return out;
    }();
    return text;
}

// 40 characters.
const std::string TEXT = "You can't cut this rock with the laser!!";

void ParseLanguageTable(benchmark::State& state)
{
    for (auto _ : state) {
        std::istringstream in(table2MB());
        LanguageTable table;
        quarn::pebblewick::parseLanguageTable(in, table, "de", "bench.csv");
        benchmark::DoNotOptimize(table.size());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * table2MB().size()));
}
BENCHMARK(ParseLanguageTable)->Unit(benchmark::kMillisecond);

void SplitLinesAnchor(benchmark::State& state)
{
    for (auto _ : state) {
        std::istringstream in(table2MB());
        std::string line;
        std::size_t lines = 0;
        // No field holds a line break, so the lines counted are the rows plus the two heading
        // lines.
        while (std::getline(in, line))
            ++lines;
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * table2MB().size()));
}
BENCHMARK(SplitLinesAnchor)->Unit(benchmark::kMillisecond);

void Translate(benchmark::State& state)
{
    // 41 is the 40 characters plus the terminating zero. The literal repeats TEXT, so the two have
    // to be changed together.
    static_assert(sizeof("You can't cut this rock with the laser!!") == 41);
    LanguageTable table;
    std::istringstream in(table2MB());
    quarn::pebblewick::parseLanguageTable(in, table, "de", "bench.csv");
    // No generated row holds TEXT, so its entry is added by hand, and the lookup runs in a table
    // of full size.
    table[quarn::pebblewick::hashText(TEXT)] = L"Diesen Felsen kannst du nicht schneiden!";
    for (auto _ : state) {
        std::wstring text = quarn::pebblewick::translate(table, TEXT);
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(Translate);

void WidenAnchor(benchmark::State& state)
{
    for (auto _ : state) {
        std::wstring text = quarn::core::widen(TEXT);
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(WidenAnchor);

} // namespace

BENCHMARK_MAIN();
