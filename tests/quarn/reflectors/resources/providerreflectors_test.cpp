/*
 * Runs Lua functions against one alias provider and compares what the script sees with what
 * getAliases returns in C++. The calls share that provider, so each step starts from the aliases
 * the previous one left.
 */
#include <gtest/gtest.h>

#include <string>

#include "quarn/assets/providers/aliasprovider.h"
#include "quarn/modules/lua/luascript.h"
#include "quarn/reflect/value.h"

namespace {

using quarn::assets::providers::AliasProvider;
using quarn::assets::providers::AliasProviderRefPtr;
using quarn::reflect::Value;

// What a start-up script does with an alias provider: fill its aliases by
// key, read them back, walk and count them, take one away.
TEST(ProviderReflectorsTest, ScriptsKeepTheAliasesOfAnAliasProvider)
{
    AliasProviderRefPtr provider = new AliasProvider;
    quarn::core::RefPtr<quarn::lua::LuaScript> script = new quarn::lua::LuaScript;
    script->loadString("function fill(p)\n"
                       "  p.aliases['textures.old'] = 'textures.new'\n"
                       "  p.aliases['sounds'] = 'music'\n"
                       "  p.aliases['sounds'] = 'noises'\n"
                       "  local walked = {}\n"
                       "  for _, target in pairs(p.aliases) do walked[#walked + 1] = target end\n"
                       "  return #p.aliases .. ':' .. p.aliases['sounds'] .. ':' .. table.concat(walked, ',')\n"
                       "end\n"
                       "function drop(p, alias) p.aliases:remove(alias) end\n"
                       "function loop(p) p.aliases['textures.new'] = 'textures.old' end\n",
                       "aliases.lua");
    // Running the chunk is what defines the three functions, so it has to come before the first
    // call.
    script->run();
    // Writing 'sounds' twice leaves one entry with the later target, hence the count of 2. The
    // walk follows key order, "sounds" before "textures.old", which gives "noises,textures.new".
    EXPECT_EQ(script->call("fill", {Value(provider.get())}).getValue<std::string>(), "2:noises:noises,textures.new");
    EXPECT_EQ(provider->getAliases(), (AliasProvider::AliasMap{{"sounds", "noises"}, {"textures.old", "textures.new"}}));

    // "textures.old" already leads to "textures.new", so the reverse entry would close a loop. The
    // error must reach the C++ caller, and the map must keep its two entries.
    EXPECT_ANY_THROW(script->call("loop", {Value(provider.get())})) << "the provider still refuses a cycle";
    EXPECT_EQ(provider->getAliases().size(), 2u);

    script->call("drop", {Value(provider.get()), Value(std::string("sounds"))});
    EXPECT_EQ(provider->getAliases(), (AliasProvider::AliasMap{{"textures.old", "textures.new"}}));
}

} // namespace
