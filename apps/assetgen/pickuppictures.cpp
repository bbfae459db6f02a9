#include "apps/assetgen/pickuppictures.h"

#include "apps/assetgen/picture.h"

#include <cstdlib>

namespace quarn::assetgen {

namespace {

const Rgba CLEAR{0, 0, 0, 0};
const Rgba INK{40, 40, 60, 255};

// A cassette: a red shell with a pale label and the two reels' holes. Its
// rim takes the shell's colour from the strip left of the label.
void drawTape(const std::string& path)
{
    const Rgba shell{200, 50, 40, 255};
    Picture picture(64, 64, shell);
    picture.rectangle(6, 8, 58, 40, {250, 236, 170, 255});
    picture.rectangle(6, 20, 58, 23, INK);
    for (const int x : {18, 40})
        picture.rectangle(x, 28, x + 6, 34, INK);
    picture.rectangle(14, 46, 50, 58, {140, 30, 24, 255});
    picture.frame(2, INK);
    picture.savePng(path);
}

// A dull blue pebble with a few darker speckles.
void drawBoringStone(const std::string& path)
{
    const Rgba stone{90, 120, 200, 255};
    Picture picture(32, 32, stone);
    picture.gradient(stone, {60, 80, 150, 255});
    for (int i = 0; i < 6; ++i)
        picture.rectangle(3 + i * 5, 4 + (i * 11) % 24, 6 + i * 5, 7 + (i * 11) % 24, {50, 60, 110, 255});
    picture.savePng(path);
}

// A glow that swells and fades, one frame to a tile of a sheet two tiles
// across and the given rows down.
void drawCorona(const std::string& path, Rgba colour, int rows = 2)
{
    constexpr int TILE = 64;
    const int frames = 2 * rows;
    const int half = frames / 2;
    Picture sheet(2 * TILE, rows * TILE, CLEAR);
    for (int frame = 0; frame < frames; ++frame) {
        const int size = 40 + 24 * (half - std::abs(frame - half)) / half;
        Picture glow(size, size, CLEAR);
        glow.softDisc(colour);
        const int x = (frame % 2) * TILE + (TILE - size) / 2;
        const int y = (frame / 2) * TILE + (TILE - size) / 2;
        sheet.paste(glow, x, y);
    }
    sheet.savePng(path);
}

} // namespace

void drawRadioDisplay(const std::string& path)
{
    constexpr int TILE = 16;
    Picture sheet(4 * TILE, 4 * TILE, {20, 40, 28, 255});
    for (int tile = 0; tile < 16; ++tile) {
        // The game counts the sheet's rows from the picture's bottom.
        const int x = (tile % 4) * TILE;
        const int y = (3 - tile / 4) * TILE;
        if (tile < 8) {
            // Idle: one dim light; talking: a level bar that jumps.
            const int bar = tile == 0 ? 2 : 3 + (tile * 5) % 9;
            sheet.rectangle(x + 6, y + TILE - 2 - bar, x + 10, y + TILE - 2, {90, 200, 110, 255});
        } else {
            // The pulse: the whole display lights up around a swelling disc.
            sheet.rectangle(x + 1, y + 1, x + TILE - 1, y + TILE - 1, {150, 255, 160, 255});
            Picture disc(4 + (tile - 8) % 4 * 3, 4 + (tile - 8) % 4 * 3, CLEAR);
            disc.softDisc({255, 255, 230, 255});
            sheet.paste(disc, x + (TILE - disc.width()) / 2, y + (TILE - disc.height()) / 2);
        }
    }
    sheet.savePng(path);
}

// The save point's gate and pad: a deep green whose light swells towards a
// pale core, in a darker rim, so that its place shows from across the yard.
void drawSavePointPad(const std::string& path)
{
    Picture pad(64, 64, {0, 110, 45, 255});
    pad.frame(4, {0, 60, 25, 255});
    for (const int size : {56, 40, 24}) {
        Picture glow(size, size, CLEAR);
        glow.softDisc(size == 24 ? Rgba{190, 255, 120, 255} : Rgba{0, 230, 80, 230});
        pad.paste(glow, (64 - size) / 2, (64 - size) / 2);
    }
    pad.savePng(path);
}

void drawPickupPictures(const std::filesystem::path& folder)
{
    drawSavePointPad((folder / "savepoint_pad.png").string());
    drawTape((folder / "item_tape.png").string());
    drawBoringStone((folder / "item_boringstone.png").string());
    drawCorona((folder / "item_corona.png").string(), {255, 220, 120, 220});
    drawCorona((folder / "item_boringstonecorona.png").string(), {140, 190, 255, 220});
    // A lifted stone's glow, and the active buoy's: its sheet is four rows
    // down.
    drawCorona((folder / "stone_corona.png").string(), {255, 250, 230, 200});
    drawCorona((folder / "buoy_corona.png").string(), {150, 255, 200, 220}, 4);
}

} // namespace quarn::assetgen
