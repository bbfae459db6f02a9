#pragma once

namespace quarn::pebblewick::menukeys {

// The key codes the menus answer to.
constexpr int KEY_RETURN = 13;
constexpr int KEY_SPACE = 32;
constexpr int KEY_A = 97;
constexpr int KEY_D = 100;
constexpr int KEY_S = 115;
constexpr int KEY_W = 119;
constexpr int KEY_UP = 273;
constexpr int KEY_DOWN = 274;
constexpr int KEY_RIGHT = 275;
constexpr int KEY_LEFT = 276;

// The direction a key moves the focus in, or -1.
inline int directionOfKey(int code)
{
    switch (code) {
    case KEY_W:
    case KEY_UP:
        return 0;
    case KEY_S:
    case KEY_DOWN:
        return 1;
    case KEY_A:
    case KEY_LEFT:
        return 2;
    case KEY_D:
    case KEY_RIGHT:
        return 3;
    default:
        return -1;
    }
}

inline bool isClickKey(int code)
{
    return code == KEY_RETURN || code == KEY_SPACE;
}

} // namespace quarn::pebblewick::menukeys
