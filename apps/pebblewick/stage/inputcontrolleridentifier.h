#pragma once

namespace quarn::pebblewick::stage {

// Which input controller of a stage; scripts pass the numbers.
enum InputControllerIdentifier {
    INPUT_CUTSCENE = 0,
    INPUT_DEVELOP = 1,
    INPUT_LEVEL = 2,
    INPUT_PELLIX = 3,
    INPUT_LEVELSCREEN = 4,
    INPUT_MENU = 5
};

} // namespace quarn::pebblewick::stage
