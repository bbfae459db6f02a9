#pragma once

namespace quarn::pebblewick::soundsystem {

constexpr int TAPE_COUNT = 17;

// The music tapes by tape index, each as artist " - " title " # " composer.
extern const char* const tapeTitleTable[TAPE_COUNT];

} // namespace quarn::pebblewick::soundsystem
