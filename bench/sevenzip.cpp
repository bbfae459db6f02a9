// Opening a 7z pack, which decodes every entry once to list it, against
// reading all of its entries back, on a solid archive of 64 text files of
// 64 KB each (8 in the smoke run), written by libarchive.
#include <benchmark/benchmark.h>

#include <archive.h>
#include <archive_entry.h>

#include <cstdlib>
#include <istream>
#include <random>
#include <sstream>
#include <string>

#include "quarn/core/logger.h"
#include "quarn/modules/lzma/sevenziparchive.h"

namespace {

// Only the variable's presence counts: QUARN_BENCH_SMOKE=0 still picks the small archive.
bool smoke() { return std::getenv("QUARN_BENCH_SMOKE") != nullptr; }

// Appends words until the length is reached, then cuts, so the last word may be incomplete. A seed
// gives the same text on every run, since the standard fixes the sequence of mt19937.
std::string text(std::size_t size, unsigned seed)
{
    static const char* const words[] = {"rock", "laser", "crystal", "cave", "pellix", "stone", "light", "shaft"};
    std::mt19937 random(seed);
    std::string out;
    while (out.size() < size) {
        out += words[random() % 8];
        out += ' ';
    }
    out.resize(size);
    return out;
}

const std::string& pack()
{
    static const std::string bytes = [] {
        const int files = smoke() ? 8 : 64;
        // libarchive writes into this fixed block and cannot grow it: 64 files of 65,536 bytes
        // make 4 MiB, and 1 MiB more leaves room for headers.
        std::string buffer(std::size_t(files) * 65536 + (1u << 20), '\0');
        size_t used = 0;
        struct archive* writer = archive_write_new();
        archive_write_set_format_7zip(writer);
        archive_write_open_memory(writer, buffer.data(), buffer.size(), &used);
        for (int i = 0; i < files; ++i) {
            // The index as seed makes the files differ, so none packs down to a mere repeat of an
            // earlier one.
            const std::string data = text(65536, unsigned(i));
            struct archive_entry* entry = archive_entry_new();
            archive_entry_set_pathname(entry, ("level" + std::to_string(i) + ".txt").c_str());
            archive_entry_set_filetype(entry, AE_IFREG);
            archive_entry_set_perm(entry, 0644);
            archive_entry_set_size(entry, la_int64_t(data.size()));
            archive_write_header(writer, entry);
            archive_write_data(writer, data.data(), data.size());
            archive_entry_free(entry);
        }
        // Closing writes out what is still pending, so `used` is final only from here on.
        archive_write_close(writer);
        archive_write_free(writer);
        buffer.resize(used);
        return buffer;
    }();
    return bytes;
}

void open(quarn::lzma::SevenZipArchive& archive, std::stringbuf& file)
{
    // The local stream ends with this function, but the buffer beneath it stays with the caller,
    // who declares it before the archive so that it is destroyed after it.
    archive.setStreamBuffer(&file);
    std::istream stream(&file);
    if (!archive.buildRecords(stream, archive.getRecords()))
        std::abort();
}

void SevenZipOpen(benchmark::State& state)
{
    quarn::core::Logger::instance().setVerbosity(quarn::core::Logger::LOG_ERROR);
    // Builds the pack before the loop, which would otherwise time its compression in the first
    // round.
    pack();
    for (auto _ : state) {
        std::stringbuf file(pack(), std::ios::in);
        quarn::lzma::SevenZipArchive archive;
        open(archive, file);
        benchmark::DoNotOptimize(archive.getRecords().data());
    }
    state.counters["packed bytes"] = double(pack().size());
}
BENCHMARK(SevenZipOpen)->Unit(benchmark::kMillisecond);

void SevenZipReadEveryEntryInOrder(benchmark::State& state)
{
    quarn::core::Logger::instance().setVerbosity(quarn::core::Logger::LOG_ERROR);
    pack();
    for (auto _ : state) {
        std::stringbuf file(pack(), std::ios::in);
        quarn::lzma::SevenZipArchive archive;
        open(archive, file);
        // Opening is part of the round here too, so the cost of the entries alone is this time
        // less that of SevenZipOpen.
        for (int index = 0; index < int(archive.getRecords().size()); ++index) {
            std::unique_ptr<std::streambuf> entry = archive.retrieve(index);
            benchmark::DoNotOptimize(entry.get());
            archive.closeRecord(archive.getRecords()[std::size_t(index)]);
        }
    }
}
BENCHMARK(SevenZipReadEveryEntryInOrder)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
