#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quarn::assetgen {

struct Rgba
{
    std::uint8_t r, g, b, a;
};

// An RGBA picture drawn with a few plain shapes and saved as PNG or as an
// uncompressed DDS.
class Picture
{
public:
    Picture(int width, int height, Rgba fill);

    int width() const { return m_width; }
    int height() const { return m_height; }
    Rgba& at(int x, int y) { return m_pixels[std::size_t(y) * std::size_t(m_width) + std::size_t(x)]; }

    // A vertical blend from the top colour to the bottom one.
    void gradient(Rgba top, Rgba bottom);
    void rectangle(int x0, int y0, int x1, int y1, Rgba colour);
    // A frame of the given thickness inside the picture's border.
    void frame(int thickness, Rgba colour);
    // A disc whose alpha falls off towards its rim.
    void softDisc(Rgba colour);
    // Horizontal stripes of two colours, each the given height.
    void stripes(int height, Rgba a, Rgba b);
    // The other picture laid over this one with its top-left corner at
    // (x, y), blended by its alpha; what falls outside is dropped.
    void paste(const Picture& other, int x, int y);

    void savePng(const std::string& path) const;
    void saveDds(const std::string& path) const;

private:
    int m_width;
    int m_height;
    std::vector<Rgba> m_pixels;
};

} // namespace quarn::assetgen
