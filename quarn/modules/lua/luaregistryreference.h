#pragma once

struct lua_State;

namespace quarn::lua {

// A registry reference to one value of a Lua state, as the table and
// function wrappers keep it. It does not keep the state open: an engine
// object that the state itself holds would otherwise keep the state, and so
// itself, alive for ever. When the state closes, every reference to it is
// emptied and refers to nothing.
class LuaRegistryReference
{
public:
    lua_State* getState() const { return m_state; }
    int getReference() const { return m_reference; }
    bool holdsValue() const { return m_reference != m_none; }
    // Pushes the value (nil when none) onto a stack of the same state.
    void push(lua_State* state) const;

    // Empties every reference to the state; called as the state closes.
    static void forgetState(lua_State* state);

protected:
    // none: the reference number that stands for no value.
    explicit LuaRegistryReference(int none) : m_reference(none), m_none(none) {}
    // The same state and a reference of its own to the same value.
    LuaRegistryReference(const LuaRegistryReference& other);
    LuaRegistryReference& operator=(const LuaRegistryReference& other);
    ~LuaRegistryReference();

    // Refers to the state (its main thread) without taking a value yet.
    void attach(lua_State* state);
    // Takes a reference to the value on top of the stack and pops it.
    void takeTop(lua_State* state);
    // Lets go of the value and the state.
    void drop();

private:
    void detach();

    lua_State* m_state = nullptr;
    int m_reference;
    int m_none;
};

// Refers to a state alone, without holding it or any of its values; emptied
// as the state closes.
class LuaStateLink : public LuaRegistryReference
{
public:
    LuaStateLink() : LuaRegistryReference(NO_VALUE) {}

    void link(lua_State* state)
    {
        drop();
        if (state)
            attach(state);
    }
    void unlink() { drop(); }

private:
    static constexpr int NO_VALUE = -2;
};

} // namespace quarn::lua
