// Lookups of the asset layer on a tree of 2000 files in 40 directories.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "quarn/assets/assetmanager.h"
#include "quarn/assets/providers/directoryprovider.h"
#include "quarn/assets/providers/filesystemprovider.h"

namespace {

using namespace quarn::assets;

// Times finding an asset by its bare file name through a provider for the whole tree, through the
// asset manager and through a provider for one directory. The benchmarks share one tree of small
// files, which tree() writes on first use and removes at normal process exit. Each builds its
// provider and lookup names before its timed loop, then walks the names in turn, so the loop holds
// only the lookup and the release of the asset it returned.
struct Tree
{
    Tree()
    {
        // The process id keeps two runs at the same time from writing into, or removing, each
        // other's tree.
        root = std::filesystem::temp_directory_path() / ("quarn_assets_bench_" + std::to_string(getpid()));
        for (int d = 0; d < 40; ++d) {
            std::filesystem::path directory = root / ("dir" + std::to_string(d));
            std::filesystem::create_directories(directory);
            for (int f = 0; f < 50; ++f) {
                std::string name = "File" + std::to_string(d) + "_" + std::to_string(f) + ".png";
                std::ofstream(directory / name) << "x";
                // Names are stored directory by directory, so entries 0 to 49 all lie in dir0;
                // DirectoryProviderExactName relies on this order.
                names.push_back(name);
            }
        }
    }
    ~Tree() { std::filesystem::remove_all(root); }

    std::filesystem::path root;
    std::vector<std::string> names;
};

Tree& tree()
{
    static Tree instance;
    return instance;
}

void FileSystemProviderExactName(benchmark::State& state)
{
    providers::FileSystemProviderRefPtr provider(new providers::FileSystemProvider(tree().root.string()));
    provider->findAsset("warm-up: the tree is scanned once", true);
    std::size_t i = 0;
    for (auto _ : state) {
        AssetRefPtr asset = provider->findAsset(tree().names[i++ % tree().names.size()], true);
        benchmark::DoNotOptimize(asset.get());
    }
}
BENCHMARK(FileSystemProviderExactName);

void FileSystemProviderAnyCase(benchmark::State& state)
{
    providers::FileSystemProviderRefPtr provider(new providers::FileSystemProvider(tree().root.string()));
    provider->findAsset("warm-up: the tree is scanned once", true);
    std::vector<std::string> lower;
    for (std::string name : tree().names) {
        // Lowering happens ahead of the timed loop. "File3_7.png" becomes "file3_7.png", which
        // differs from the name on disk. The cast to unsigned char is needed because tolower is
        // undefined for negative values.
        for (char& c : name)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        lower.push_back(name);
    }
    std::size_t i = 0;
    for (auto _ : state) {
        AssetRefPtr asset = provider->findAsset(lower[i++ % lower.size()], false);
        benchmark::DoNotOptimize(asset.get());
    }
}
BENCHMARK(FileSystemProviderAnyCase);

void ManagerOpenAsset(benchmark::State& state)
{
    AssetManager& manager = AssetManager::instanceMutable();
    manager.registerProvider(new providers::FileSystemProvider(tree().root.string()));
    manager.findFile("warm-up: the tree is scanned once");
    std::size_t i = 0;
    for (auto _ : state) {
        AssetRefPtr asset = manager.openAsset(tree().names[i++ % tree().names.size()]);
        benchmark::DoNotOptimize(asset.get());
    }
    // The manager is one shared instance and the library may call this function several times to
    // settle the iteration count, so a provider left behind would add to the next call's lookups.
    manager.unregisterAllProviders();
}
BENCHMARK(ManagerOpenAsset);

void DirectoryProviderExactName(benchmark::State& state)
{
    DirectoryProviderRefPtr provider(new DirectoryProvider((tree().root / "dir0").string()));
    std::size_t i = 0;
    for (auto _ : state) {
        // The remainder by 50 keeps to the files of dir0, the one directory this provider was
        // given.
        AssetRefPtr asset = provider->findAsset(tree().names[i++ % 50], true);
        benchmark::DoNotOptimize(asset.get());
    }
}
BENCHMARK(DirectoryProviderExactName);

} // namespace

BENCHMARK_MAIN();
