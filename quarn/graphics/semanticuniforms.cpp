/*
 * Keeps one process-wide table from semantic to maker, reached through makers() and locked by its
 * mutex in each of the four methods.
 */
#include "quarn/graphics/semanticuniforms.h"

#include <map>
#include <mutex>

namespace quarn::graphics {

namespace {

struct Makers
{
    std::mutex mutex;
    std::map<std::string, SemanticUniforms::Maker> bySemantic;
};

Makers& makers()
{
    // Built on first use, so add also works from static initialisers of other source files.
    static Makers instance;
    return instance;
}

} // namespace

void SemanticUniforms::add(const std::string& semantic, Maker maker)
{
    Makers& m = makers();
    std::lock_guard lock(m.mutex);
    m.bySemantic[semantic] = std::move(maker);
}

void SemanticUniforms::remove(const std::string& semantic)
{
    Makers& m = makers();
    std::lock_guard lock(m.mutex);
    m.bySemantic.erase(semantic);
}

bool SemanticUniforms::has(const std::string& semantic)
{
    Makers& m = makers();
    std::lock_guard lock(m.mutex);
    return m.bySemantic.count(semantic) != 0;
}

UniformRefPtr SemanticUniforms::create(const std::string& semantic)
{
    Maker maker;
    {
        Makers& m = makers();
        std::lock_guard lock(m.mutex);
        auto it = m.bySemantic.find(semantic);
        if (it == m.bySemantic.end())
            return nullptr;
        // Copied so that the maker runs after the lock is released and may call back into this
        // class without deadlocking on the non-recursive mutex.
        maker = it->second;
    }
    return maker();
}

} // namespace quarn::graphics
