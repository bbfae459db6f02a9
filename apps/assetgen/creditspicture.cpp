/*
 * Reads the credits out of a Lua script by matching text, without running it, and draws them as
 * one picture. readCreditsLines turns each recognised call into sized lines; drawCreditsPicture
 * takes that list and picks one scale so that all of it fits the upper part of the board. A call
 * is only seen when its name, bracket and texts stand on one line of the script.
 */
#include "apps/assetgen/creditspicture.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

#include "apps/assetgen/picture.h"

namespace quarn::assetgen {

namespace {

// The quoted texts of one line of Lua.
std::vector<std::string> quotedTexts(const std::string& line)
{
    std::vector<std::string> texts;
    std::size_t at = line.find('"');
    while (at != std::string::npos) {
        const std::size_t end = line.find('"', at + 1);
        if (end == std::string::npos)
            break;
        texts.push_back(line.substr(at + 1, end - at - 1));
        at = line.find('"', end + 1);
    }
    return texts;
}

// The separator goes in only once there is text before it, so {"A", "B"} with a space gives "A B"
// and an empty list gives an empty text.
std::string joined(const std::vector<std::string>& texts, const std::string& between)
{
    std::string text;
    for (const std::string& part : texts)
        text += (text.empty() ? "" : between) + part;
    return text;
}

} // namespace

std::vector<CreditsLine> readCreditsLines(const std::string& script)
{
    std::ifstream in(script);
    if (!in)
        throw std::runtime_error("cannot read " + script);
    std::vector<CreditsLine> lines;
    std::vector<std::string> regards;
    for (std::string line; std::getline(in, line);) {
        const std::size_t call = line.find("credits:");
        const std::size_t open = line.find('(', call);
        if (call == std::string::npos || open == std::string::npos)
            continue;
        // 8 is the length of "credits:". For credits:createHeading("X") at column 0 the bracket is
        // at 21, which leaves the 13 letters of createHeading.
        const std::string method = line.substr(call + 8, open - call - 8);
        const std::vector<std::string> texts = quotedTexts(line.substr(open));
        if (texts.empty())
            continue;
        if (method == "createHeading") {
            lines.push_back({texts[0], CreditsLine::LARGE});
        } else if (method == "createMusicEntry") {
            lines.push_back({"\"" + texts[0] + "\"", CreditsLine::NORMAL});
            if (texts.size() > 1)
                lines.push_back({texts[1], CreditsLine::SMALL});
        } else if (method == "createFenwyrEntry") {
            lines.push_back({texts[0], CreditsLine::SMALL});
            if (texts.size() > 1)
                lines.push_back({texts[1], CreditsLine::LARGE});
        } else if (method == "addRegardsName") {
            regards.push_back(texts[0]);
        } else if (method == "createRegardsEntry") {
            // The names come in through earlier addRegardsName calls, and this call's text goes in
            // front of them: A and B, then "To", give "To A B". Clearing the list keeps them out
            // of the next entry.
            regards.insert(regards.begin(), texts[0]);
            lines.push_back({joined(regards, " "), CreditsLine::NORMAL});
            regards.clear();
        } else if (method.rfind("create", 0) == 0) {
            // Freelancers, testers and thanks: their texts side by side.
            lines.push_back({joined(texts, "   "), CreditsLine::NORMAL});
        }
    }
    return lines;
}

void drawCreditsPicture(const std::string& path, const std::vector<CreditsLine>& lines, const TextWriter& writer)
{
    constexpr int SIZE = 1024;
    Picture picture(SIZE, SIZE, {238, 228, 200, 255});
    picture.gradient({238, 228, 200, 255}, {214, 196, 160, 255});
    picture.frame(SIZE / 96, {150, 120, 80, 255});
    // The board hangs from the panel's top and runs past the window's
    // bottom; its back button sits at 54 % of its height, and a 5:4 window
    // shows 94 % of its width.
    const int left = SIZE * 5 / 100;
    const int right = SIZE * 80 / 100;
    const int top = SIZE * 4 / 100;
    const int bottom = SIZE * 48 / 100;
    const std::map<CreditsLine::Size, float> heights = {
        {CreditsLine::SMALL, 0.8f}, {CreditsLine::NORMAL, 1.0f}, {CreditsLine::LARGE, 1.3f}};
    // Adds up the height of all lines in units of a normal line's letters: 0.96 for a small line,
    // 1.2 for a normal one, 2.08 for a large one. The factors must match the steps of y in the
    // drawing loop (1.6 is 0.3 before plus 1.3 after), or the text runs past the bottom.
    float units = 0.0f;
    for (const CreditsLine& line : lines)
        units += heights.at(line.size) * (line.size == CreditsLine::LARGE ? 1.6f : 1.2f);
    // The room is 491 - 40 = 451 pixels. Twenty normal lines take 24 units and get about 18.8
    // pixels each; ten would get 37.6 and are held at 36. The inner max keeps an empty list from
    // dividing by zero.
    const float unit = std::min(36.0f, float(bottom - top) / std::max(units, 1.0f));
    // Kept as a float so that the rounding of single lines does not add up down the board.
    float y = float(top);
    for (const CreditsLine& line : lines) {
        const float height = heights.at(line.size) * unit;
        if (line.size == CreditsLine::LARGE)
            y += height * 0.3f;
        const Rgba ink = line.size == CreditsLine::LARGE ? Rgba{120, 60, 20, 255} : Rgba{40, 40, 60, 255};
        writer.write(picture, line.text, left, int(y), right, int(y + height * 1.2f), int(height), ink);
        y += height * (line.size == CreditsLine::LARGE ? 1.3f : 1.2f);
    }
    picture.savePng(path);
}

} // namespace quarn::assetgen
