/*
 * Checks the helpers beneath the binding directly: holder counts of a lua_State, C++ pointers kept
 * in the registry, and the turning of Lua status codes into exceptions. Each test opens its own
 * state and has to release it, because an environment check after the last test expects none to be
 * open.
 */
#include <gtest/gtest.h>

#include <new>
#include <string>

#include <lua.hpp>

#include "quarn/io/parseexception.h"
#include "quarn/modules/lua/luautility.h"

namespace quarn::lua::test {
namespace {

// Every test binary of the binding ends with every state closed.
class NoStateLeftOpen : public ::testing::Environment
{
public:
    // Runs once after all tests, so a state leaked by one test is reported here and not in that
    // test.
    void TearDown() override { EXPECT_EQ(openLuaStateCount(), 0) << "a Lua state is still open at exit"; }
};
// The initializer registers the environment before main() starts the tests. GoogleTest owns the
// object, so it must not be deleted here.
const auto* const s_noStateLeftOpen = ::testing::AddGlobalTestEnvironment(new NoStateLeftOpen);

TEST(LuaStateTest, TheLastHolderClosesTheState)
{
    const int open = openLuaStateCount();
    lua_State* state = newLuaState();
    EXPECT_EQ(getLuaStateReferenceCount(state), 1);
    addLuaStateReference(state);
    // The count goes 1, 2, 1 and the state stays open; only the second release brings it to 0 and
    // closes it.
    releaseLuaState(state);
    EXPECT_EQ(getLuaStateReferenceCount(state), 1);
    EXPECT_EQ(openLuaStateCount(), open + 1);
    releaseLuaState(state);
    EXPECT_EQ(openLuaStateCount(), open);
}

TEST(LuaStateTest, RegistryObjects)
{
    lua_State* state = newLuaState();
    int object = 0;
    setRegistryObject(state, "_X", &object);
    EXPECT_EQ(getRegistryObject(state, "_X"), &object);
    setRegistryObject(state, "_X", nullptr);
    EXPECT_EQ(getRegistryObject(state, "_X"), nullptr);
    // A registry entry that is a string and not a stored object reads as null.
    lua_pushstring(state, "text");
    lua_setfield(state, LUA_REGISTRYINDEX, "_Y");
    EXPECT_EQ(getRegistryObject(state, "_Y"), nullptr);
    EXPECT_EQ(lua_gettop(state), 0);
    releaseLuaState(state);
}

TEST(LuaStateTest, LuaErrorsBecomeExceptions)
{
    lua_State* state = newLuaState();
    EXPECT_NO_THROW(checkLuaError(state, 0, QUARN_SOURCE_POSITION));
    struct Case
    {
        const char* message;
        const char* file;
        int line;
    } cases[] = {{"scripts/a.lua:12: unexpected symbol", "scripts/a.lua", 12},
                 {"no colons here", "", -1},
                 {"one: colon", "one", -1}};
    // The file is the text before the first colon and the line is the number after it; "one:
    // colon" has a file but no number, so its line is -1.
    for (const Case& c : cases) {
        lua_pushstring(state, c.message);
        try {
            checkLuaError(state, LUA_ERRSYNTAX, QUARN_SOURCE_POSITION);
            ADD_FAILURE() << c.message;
        } catch (const quarn::io::ParseException& e) {
            EXPECT_EQ(e.getFileName(), c.file);
            EXPECT_EQ(e.getLineNumber(), c.line);
            EXPECT_TRUE(std::string(e.what()).find(c.message) != std::string::npos);
        }
        EXPECT_EQ(lua_gettop(state), 0) << "the message is popped";
    }
    lua_pushnumber(state, 12);
    EXPECT_THROW(checkLuaError(state, LUA_ERRRUN, QUARN_SOURCE_POSITION), quarn::io::ParseException);
    lua_newtable(state);
    try {
        checkLuaError(state, LUA_ERRRUN, QUARN_SOURCE_POSITION);
    } catch (const quarn::io::IOException& e) {
        // rfind with position 0 can match only at the start, so this is a prefix check.
        EXPECT_EQ(e.getMessage().rfind("Lua error", 0), 0u);
    }
    lua_pop(state, 1);
    // Nothing is pushed for these three calls: the status alone picks the exception, and an
    // unknown one such as 42 ends as an IOException.
    EXPECT_THROW(checkLuaError(state, LUA_ERRMEM, QUARN_SOURCE_POSITION), std::bad_alloc);
    EXPECT_THROW(checkLuaError(state, LUA_ERRERR, QUARN_SOURCE_POSITION), LuaException);
    EXPECT_THROW(checkLuaError(state, 42, QUARN_SOURCE_POSITION), quarn::io::IOException);
    releaseLuaState(state);
}

} // namespace
} // namespace quarn::lua::test
