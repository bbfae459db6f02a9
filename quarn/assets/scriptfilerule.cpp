/*
 * Keeps one check per thread; a Scope installs its own and puts the previous one back, so nested
 * scopes must end in reverse order on their own thread.
 */
#include "quarn/assets/scriptfilerule.h"

namespace quarn::assets {

namespace {

ScriptFileRule::Check& inForce()
{
    // A new thread starts with null, whatever rule its creator had.
    thread_local ScriptFileRule::Check check = nullptr;
    return check;
}

} // namespace

ScriptFileRule::Scope::Scope(Check check) : m_previous(inForce())
{
    if (check)
        inForce() = check;
}

ScriptFileRule::Scope::~Scope() { inForce() = m_previous; }

void ScriptFileRule::apply(const std::string& path)
{
    if (Check check = inForce())
        check(path);
}

ScriptFileRule::Check ScriptFileRule::current() { return inForce(); }

ScriptFileRule::Check ScriptFileRule::taken(Check held)
{
    const Check check = inForce();
    return check ? check : held;
}

} // namespace quarn::assets
