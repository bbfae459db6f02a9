/*
 * Takes pictures of the frame buffer at chosen frames of a replay. readSteps parses and checks the
 * list of steps; each call of update counts as one frame, compares the next step with that count
 * and has shoot write a PNG file for each step due. A failed picture is logged and the replay goes
 * on.
 */
#include "apps/pebblewick/game/replayshots.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "quarn/core/exception.h"
#include "quarn/core/logger.h"
#include "quarn/graphics/display.h"
#include "quarn/graphics/rendertarget.h"
#include "quarn/modules/libpng/libpngexporter.h"

namespace quarn::pebblewick::kernel {

namespace {

// The name becomes part of a file name, so dots and path separators are not among the allowed
// characters.
bool isStepName(const std::string& name)
{
    if (name.empty() || name.size() > 64)
        return false;
    for (const char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_'))
            return false;
    return true;
}

[[noreturn]] void refuseStep(int line, const std::string& why)
{
    throw quarn::core::Exception("Replay steps, line " + std::to_string(line) + ": " + why, QUARN_FILE, __LINE__,
                                 "quarn::pebblewick::kernel::ReplayShots::readSteps");
}

} // namespace

std::vector<ReplayShots::Step> ReplayShots::readSteps(std::istream& in)
{
    std::vector<Step> steps;
    std::string text;
    int line = 0;
    while (std::getline(in, text)) {
        ++line;
        if (text.empty() || text[0] == '#')
            continue;
        std::istringstream fields(text);
        Step step;
        std::string rest;
        if (!(fields >> step.frame >> step.name) || (fields >> rest))
            refuseStep(line, "expected a frame and a name");
        // update looks only at the next step, so a frame lower than the one before would never be
        // matched and would hold up the steps after it. Frames 5, 5, 9 pass; 5, 4 does not.
        if (step.frame < 0 || (!steps.empty() && step.frame < steps.back().frame))
            refuseStep(line, "the frames must not be negative and must not fall");
        if (!isStepName(step.name))
            refuseStep(line, "'" + step.name + "' is no step name");
        if (steps.size() == MAXIMUM_STEPS)
            refuseStep(line, "more than " + std::to_string(MAXIMUM_STEPS) + " steps");
        steps.push_back(std::move(step));
    }
    return steps;
}

ReplayShots::ReplayShots(std::vector<Step> steps, std::string folder)
    : m_steps(std::move(steps)), m_folder(std::move(folder))
{
}

void ReplayShots::update(double, double)
{
    // Several steps may share a frame, hence the loop. m_next moves on before the picture is
    // taken, so a failed one is not tried again.
    while (m_next < m_steps.size() && m_steps[m_next].frame == m_frame)
        shoot(m_steps[m_next++]);
    ++m_frame;
}

void ReplayShots::shoot(const Step& step)
{
    quarn::graphics::RenderTarget* frameBuffer = quarn::graphics::Display::instance().getFrameBuffer();
    if (!frameBuffer) {
        QUARN_LOG(LOG_ERROR) << "Replay: no frame buffer to take '" << step.name << "' from" << std::endl;
        return;
    }
    quarn::graphics::ImageRefPtr image(new quarn::graphics::Image);
    frameBuffer->readPixels(*image);

    char index[16];
    // The number counts files written, not steps: with two files written, a step named door gives
    // 02_door.png, and a failure leaves no gap.
    std::snprintf(index, sizeof index, "%02zu_", m_written.size());
    const std::filesystem::path path = std::filesystem::path(m_folder) / (index + step.name + ".png");
    std::error_code error;
    std::filesystem::create_directories(m_folder, error);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    static quarn::libpng::LibPNGExporter exporter;
    // The flush pushes the buffered bytes out, so that a write error shows here instead of passing
    // unnoticed when the stream closes.
    if (!out || !exporter.exportStream(out, *image) || !out.flush()) {
        QUARN_LOG(LOG_ERROR) << "Replay: could not write " << path.string() << std::endl;
        return;
    }
    QUARN_LOG(LOG_INFO) << "Replay: step '" << step.name << "' at frame " << m_frame << " in " << path.string()
                        << std::endl;
    m_written.push_back(path.string());
    if (m_keepImages)
        m_images.push_back(image);
}

} // namespace quarn::pebblewick::kernel
