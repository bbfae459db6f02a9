// Player profile files: a profile with 100 high scores and a save point of
// 100 items, saved and loaded in the binary and the XML form, and saved to
// disk as the persistence component does (temporary file, sync, rename).
// The XML load is the anchor of the binary load.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "apps/pebblewick/game/persistencecomponent.h"
#include "apps/pebblewick/kernel/filesystem.h"
#include "apps/pebblewick/kernel/modeflags.h"
#include "apps/pebblewick/pellix/playerprogress.h"
#include "apps/pebblewick/persistence/playerprofile.h"
#include "apps/pebblewick/persistence/serializers.h"
#include "quarn/core/logger.h"
#include "quarn/reflect/value.h"
#include "quarn/serialize/binarysavetoken.h"
#include "quarn/serialize/serializer.h"
#include "quarn/serialize/xmlsavetoken.h"

namespace {

using quarn::pebblewick::persistence::PersistentSavePoint;
using quarn::pebblewick::persistence::PlayerProfile;
using quarn::pebblewick::persistence::PlayerProfileRefPtr;
using quarn::serialize::Serializer;

constexpr int RECORDS = 100;
constexpr int ITEMS = 100;

// Fills a fresh profile through its own editing calls. One run object serves all the scores, so
// they share its play time and differ in the level name, "level0" to "level99".
PlayerProfileRefPtr makeProfile()
{
    PlayerProfileRefPtr profile = new PlayerProfile;
    quarn::pebblewick::pellix::PlayerProgress run;
    run.setPlayTime(93.25);
    for (int level = 0; level < RECORDS; ++level)
        profile->submitScore(run, "level" + std::to_string(level));
    // Stat 0 gets 0 and stat 3 gets 21, so the saved numbers are not all alike.
    for (int stat = 0; stat < PlayerProfile::NUMBER_OF_STATS; ++stat)
        profile->addStat(stat, stat * 7);
    profile->editCollectedItems().assign(37, 1);
    PersistentSavePoint& savePoint = *profile->getPersistentSavePoint();
    // Item 4 lies at (4, 2, -4).
    for (int item = 0; item < ITEMS; ++item)
        savePoint.editItems().push_back(PersistentSavePoint::makeItemRecord(
            quarn::math::Vector(float(item), float(item) * 0.5f, -float(item)), "item"));
    return profile;
}

// The first call builds the profile and later calls return the same object. The static pointer
// holds it between benchmarks, so the returned reference stays valid.
PlayerProfile& profile()
{
    static PlayerProfileRefPtr held = makeProfile();
    return *held;
}

// The root refers to the shared profile by pointer, and the token type alone decides the form.
// Nothing is registered here, so both callers hold a SerializerScope around the call.
std::string save(bool binary)
{
    std::ostringstream out;
    const quarn::reflect::Value root(&profile());
    if (binary) {
        quarn::serialize::BinarySaveToken token;
        Serializer::saveToStream(out, root, token);
    } else {
        quarn::serialize::XMLSaveToken token;
        Serializer::saveToStream(out, root, token);
    }
    return out.str();
}

void SaveProfile(benchmark::State& state)
{
    quarn::pebblewick::persistence::serializers::SerializerScope serializers;
    const bool binary = state.range(0) != 0;
    std::size_t bytes = 0;
    for (auto _ : state) {
        bytes = save(binary).size();
        benchmark::DoNotOptimize(bytes);
    }
    // A plain counter is not divided by time or passes, so it reads as the size of one saved
    // profile, the last.
    state.counters["bytes"] = double(bytes);
}

void LoadProfile(benchmark::State& state)
{
    quarn::pebblewick::persistence::serializers::SerializerScope serializers;
    const std::string bytes = save(state.range(0) != 0);
    for (auto _ : state) {
        // Reading uses a stream up, so each pass opens a new one over the same bytes. The load
        // call gets no flag for the form.
        std::istringstream in(bytes);
        const quarn::reflect::Value root = quarn::pebblewick::persistence::serializers::loadProfileStream(in);
        // Destroyed before root, at the end of the pass, so that work counts in the load time.
        PlayerProfileRefPtr loaded(root.getPointer<PlayerProfile>());
        benchmark::DoNotOptimize(loaded->getHighScores().size());
    }
}

// The whole save of the game: registration, the file beside the old one,
// its sync to the disk, the backup link and the rename.
void SaveProfileFile(benchmark::State& state)
{
    namespace fs = std::filesystem;
    const fs::path previous = fs::current_path();
    // The process id keeps two runs at the same time out of each other's folder.
    const fs::path folder = fs::temp_directory_path() / ("profile_bench_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    fs::current_path(folder);
    // serialize takes neither a path nor a form: the working directory and this global flag are
    // set up for it beforehand.
    quarn::pebblewick::kernel::isRetail = state.range(0) != 0;
    quarn::pebblewick::kernel::PersistenceComponent component;
    for (auto _ : state)
        component.serialize(profile());
    quarn::pebblewick::kernel::isRetail = false;
    // The folder is left before it is deleted, and later benchmarks start from the old directory
    // again.
    fs::current_path(previous);
    fs::remove_all(folder);
}

BENCHMARK(SaveProfile)->ArgName("binary")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(LoadProfile)->ArgName("binary")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(SaveProfileFile)->ArgName("binary")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    // Set before any benchmark runs, as log output inside a timed loop would count in its time.
    quarn::core::Logger::instance().setVerbosity(quarn::core::Logger::LOG_ERROR);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
