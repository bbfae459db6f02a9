#pragma once

#include <string>

namespace quarn::assets {

// Scripts are data that players swap and share, and the file names they hand
// the engine reach the loaders through any number of engine calls. While a
// script's call runs on a thread, the scripting binding holds a Scope with
// its rule, and the asset manager applies the innermost rule of the thread to
// every file it would read outside its providers, so that no loader is
// missed. Names the providers and the root serve are the game's own data;
// members that take file names check those at the call.
//
// What a script made or changed (a material, a resource, a queued load) may
// open its files long after the call, at its first draw or on a worker
// thread: such objects take the rule in force when they are made or changed
// and hold a Scope with it around their deferred loads.
class ScriptFileRule
{
public:
    // Throws when a script may not name the file.
    using Check = void (*)(const std::string& path);

    // A null rule leaves the rule in force: a scope never lifts a rule.
    class Scope
    {
    public:
        explicit Scope(Check check);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        Check m_previous;
    };

    // Applies the rule of the script call running on this thread, if any.
    static void apply(const std::string& path);
    // The rule in force on this thread; null outside a script's call.
    static Check current();
    // The rule in force, or the one held before when none is: what an object
    // keeps when it is made or changed.
    static Check taken(Check held);
};

} // namespace quarn::assets
