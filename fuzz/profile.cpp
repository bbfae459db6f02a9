// Loads arbitrary bytes as a player profile file, binary or XML, with the
// profile serializers registered, and uses what comes back as the game would.
#include <cstddef>
#include <cstdint>
#include <sstream>

#include "apps/pebblewick/pellix/playerprogress.h"
#include "apps/pebblewick/persistence/playerprofile.h"
#include "apps/pebblewick/persistence/serializers.h"
#include "quarn/core/debug/stacktrace.h"
#include "quarn/core/exception.h"
#include "quarn/core/logger.h"
#include "quarn/core/refptr.h"
#include "quarn/reflect/value.h"
#include "quarn/serialize/serializer.h"

namespace {

using quarn::pebblewick::persistence::PlayerProfile;

bool setUp()
{
    // Malformed input is answered with exceptions by the thousand; a stack
    // trace for each would only slow the search.
    quarn::core::debug::StackTrace::enabled = false;
    quarn::core::Logger::instance().setVerbosity(quarn::core::Logger::LOG_QUIET);
    quarn::pebblewick::persistence::serializers::registerSerializers();
    return true;
}

// What a loaded profile is asked first: its tables by every index.
void use(PlayerProfile& profile)
{
    for (int index = -1; index <= static_cast<int>(profile.getAchievements().size()); ++index)
        profile.unlockAchievement(index);
    profile.addStat(0, 1);
    profile.highScoreFor("tutorial");
    quarn::pebblewick::pellix::PlayerProgress progress;
    profile.copyCollectedItemsTo(progress);
    profile.submitScore(*profile.getPersistentSavePoint()->getPlayerProgress(), "cliff");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = setUp();
    (void)ready;
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    try {
        const quarn::reflect::Value root = quarn::serialize::Serializer::loadFromStream(in);
        quarn::core::RefPtr<quarn::core::RefCounted> held(root.getRefCounted());
        if (!root.empty() && !root.isNullPointer() && held)
            if (auto* profile = dynamic_cast<PlayerProfile*>(held.get()))
                use(*profile);
    } catch (const quarn::core::Exception&) {
        // Refused input: what the target looks for are crashes and leaks.
    }
    return 0;
}
