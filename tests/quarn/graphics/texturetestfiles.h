/*
 * Helpers for tests that need TGA files on disk: two functions write an image through the exporter
 * and return the path as a string, and AssetRoot points the shared asset manager at a directory
 * for the length of a scope.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "quarn/assets/assetmanager.h"
#include "quarn/graphics/image.h"
#include "quarn/graphics/tgaexporter.h"

namespace quarn::graphics::test {

// Writes an RGB888 TGA file of one colour.
inline std::string writeColorTGA(const std::filesystem::path& path, std::uint32_t width, std::uint32_t height,
                                 std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    std::vector<std::uint8_t> pixels;
    for (std::uint32_t i = 0; i < width * height; ++i)
        pixels.insert(pixels.end(), {r, g, b});
    ImageRefPtr image(new Image(pixels.data(), width, height, PixelFormat::RGB888));
    // Binary mode keeps the pixel bytes from being altered by newline translation on Windows. The
    // stream closes when the function returns, so the caller can open the file at once.
    std::ofstream out(path, std::ios::binary);
    TGAExporter().exportStream(out, *image);
    return path.string();
}

// Writes an image as TGA.
inline std::string writeTGA(const std::filesystem::path& path, Image& image)
{
    std::ofstream out(path, std::ios::binary);
    TGAExporter().exportStream(out, image);
    return path.string();
}

// Serves the files of a directory by relative name while it lives.
class AssetRoot
{
public:
    // The old root is saved in the initialiser list, before the body replaces it. Nested scopes
    // therefore unwind in reverse order, each restoring the directory it found.
    explicit AssetRoot(const std::filesystem::path& directory)
        : m_previous(quarn::assets::AssetManager::instance().getRootDirectory())
    {
        quarn::assets::AssetManager::instanceMutable().setRootDirectory(directory.string());
    }
    ~AssetRoot() { quarn::assets::AssetManager::instanceMutable().setRootDirectory(m_previous); }
    // A copy would restore the root when it died, while the first object was still in use.
    AssetRoot(const AssetRoot&) = delete;
    AssetRoot& operator=(const AssetRoot&) = delete;

private:
    std::string m_previous;
};

} // namespace quarn::graphics::test
