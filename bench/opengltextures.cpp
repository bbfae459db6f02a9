// Textures through the OpenGL pixel buffer beside the bare OpenGL calls that
// do the same transfer: upload of new contents, and a full read-back lock.
// Needs an X display (Xvfb will do).
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "bench/ratioreporter.h"
#include "quarn/graphics/display.h"
#include "quarn/graphics/displaymode.h"
#include "quarn/graphics/pixelbuffer.h"
#include "quarn/opengl/openglpixelbuffer.h"
#include "quarn/opengl/x11/x11opengldisplay.h"

namespace {

using quarn::graphics::PixelBuffer;
using quarn::graphics::PixelBufferFormat;
using quarn::graphics::PixelFormat;

// Times the upload and the read-back of a 256 by 256 RGBA image, once through Quarn's pixel buffer
// and once through plain OpenGL calls. The benchmarks share one display, opened on first use, and
// one byte pattern built once, so both sides move the same data. main pairs each Quarn benchmark
// with its plain counterpart for the ratio report, then clears the display instance.
constexpr std::uint32_t SIZE = 256;

// The first caller opens the display and later callers get the same one. The plain OpenGL
// benchmarks call it just for that effect, since gl calls need a context.
quarn::opengl::OpenGLDisplay& display()
{
    static quarn::opengl::OpenGLDisplay* opened = [] {
        auto* made = quarn::opengl::x11::createX11OpenGLDisplay();
        made->open(quarn::graphics::DisplayMode(64, 64, PixelFormat::RGBA8888));
        return made;
    }();
    return *opened;
}

const std::vector<std::uint8_t>& pattern()
{
    static const std::vector<std::uint8_t> bytes = [] {
        std::vector<std::uint8_t> made(SIZE * SIZE * 4);
        // A row is 1024 bytes, and 1024 * 31 is a multiple of 256, so the first term alone would
        // repeat in every row. Adding the row number i / 1024 shifts each one: byte 0 is 0, byte
        // 1024 is 1.
        for (std::size_t i = 0; i < made.size(); ++i)
            made[i] = std::uint8_t(i * 31 + i / 1024);
        return made;
    }();
    return bytes;
}

quarn::core::RefPtr<PixelBuffer> loadedBuffer()
{
    quarn::core::RefPtr<PixelBuffer> buffer(display().createPixelBuffer(PixelBuffer::USAGE_STATIC));
    // Marked bottom-up as the texture stores it, so no flip is measured.
    buffer->setContents(pattern().data(), PixelBufferFormat(SIZE, SIZE, PixelFormat::RGBA8888, 0, 0, true),
                        nullptr, PixelBuffer::FLAG_NO_MIPMAPS);
    return buffer;
}

void setRate(benchmark::State& state)
{
    // One iteration moves 262,144 bytes. The cast comes first so that the whole product is
    // computed in 64 bits.
    state.SetBytesProcessed(std::int64_t(state.iterations()) * SIZE * SIZE * 4);
}

void BM_Upload_Quarn(benchmark::State& state)
{
    quarn::core::RefPtr<PixelBuffer> buffer = loadedBuffer();
    const PixelBufferFormat format(SIZE, SIZE, PixelFormat::RGBA8888, 0, 0, true);
    for (auto _ : state) {
        buffer->setContents(pattern().data(), format, nullptr, PixelBuffer::FLAG_NO_MIPMAPS);
        // OpenGL may queue the transfer and return early; waiting here keeps its cost inside the
        // iteration that caused it.
        glFinish();
    }
    setRate(state);
}

// Returns with the texture still bound, which the callers' loops rely on: they name only the
// target GL_TEXTURE_2D. The caller deletes the texture.
GLuint rawTexture()
{
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, SIZE, SIZE, 0, GL_RGBA, GL_UNSIGNED_INT_8_8_8_8_REV,
                 pattern().data());
    return texture;
}

void BM_Upload_GL(benchmark::State& state)
{
    display();
    GLuint texture = rawTexture();
    for (auto _ : state) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, SIZE, SIZE, 0, GL_RGBA, GL_UNSIGNED_INT_8_8_8_8_REV,
                     pattern().data());
        glFinish();
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    glDeleteTextures(1, &texture);
    setRate(state);
}

void BM_ReadBack_Quarn(benchmark::State& state)
{
    quarn::core::RefPtr<PixelBuffer> buffer = loadedBuffer();
    for (auto _ : state) {
        // The lock lives for one iteration, so both taking and releasing it are timed.
        const PixelBuffer::ReadLock lock(*buffer);
        benchmark::DoNotOptimize(lock.bytes()[SIZE]);
    }
    setRate(state);
}

void BM_ReadBack_GL(benchmark::State& state)
{
    display();
    GLuint texture = rawTexture();
    for (auto _ : state) {
        // What a lock does besides the call: a fresh block each time.
        std::unique_ptr<std::uint8_t[]> block(new std::uint8_t[SIZE * SIZE * 4]);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_INT_8_8_8_8_REV, block.get());
        benchmark::DoNotOptimize(block[SIZE]);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    glDeleteTextures(1, &texture);
    setRate(state);
}

BENCHMARK(BM_Upload_Quarn);
BENCHMARK(BM_Upload_GL);
BENCHMARK(BM_ReadBack_Quarn);
BENCHMARK(BM_ReadBack_GL);

} // namespace

int main(int argc, char** argv)
{
    const int result = quarnbench::runWithRatios(
        argc, argv, {{"BM_Upload_Quarn", "BM_Upload_GL"}, {"BM_ReadBack_Quarn", "BM_ReadBack_GL"}});
    quarn::graphics::Display::setInstance(nullptr);
    return result;
}
