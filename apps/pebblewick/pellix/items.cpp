#include "apps/pebblewick/pellix/items.h"

namespace quarn::pebblewick::pellix {

std::string Items::keyOf(int) { return std::string(); }

bool Items::fromName(const std::string&, int& index)
{
    index = -1;
    return false;
}

std::string Items::tapeBubbleText(const std::string&) { return "Unknown tape"; }

std::string formatTime(double) { return "---"; }

std::string formatCount(int count) { return std::to_string(count); }

} // namespace quarn::pebblewick::pellix
