#include "quarn/assets/scriptfilerule.h"

namespace quarn::assets {

namespace {

ScriptFileRule::Check& current()
{
    thread_local ScriptFileRule::Check check = nullptr;
    return check;
}

} // namespace

ScriptFileRule::Scope::Scope(Check check) : m_previous(current()) { current() = check; }

ScriptFileRule::Scope::~Scope() { current() = m_previous; }

void ScriptFileRule::apply(const std::string& path)
{
    if (Check check = current())
        check(path);
}

} // namespace quarn::assets
