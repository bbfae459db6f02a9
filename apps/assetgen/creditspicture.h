#pragma once

#include <string>
#include <vector>

#include "apps/assetgen/textwriter.h"

namespace quarn::assetgen {

// One line of the credits and how large it is drawn.
struct CreditsLine
{
    std::string text;
    enum Size { SMALL, NORMAL, LARGE } size = NORMAL;
};

// The lines the credits script lays out, in its order: each entry call's
// texts as the credits stage writes them.
std::vector<CreditsLine> readCreditsLines(const std::string& script);

// The menus' credits screen: the lines on the part of the board that lies
// above its back button and inside the window at every aspect.
void drawCreditsPicture(const std::string& path, const std::vector<CreditsLine>& lines, const TextWriter& writer);

} // namespace quarn::assetgen
