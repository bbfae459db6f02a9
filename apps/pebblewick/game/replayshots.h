#pragma once

#include <istream>
#include <string>
#include <vector>

#include "quarn/core/updateable.h"
#include "quarn/graphics/image.h"

namespace quarn::pebblewick::kernel {

// Pictures of a replayed play at the frames of its steps, which the record
// text names (RecordText). Frames count the updates of the global pacemaker
// from the first one on, as the kernel ticks the record's frames. Each
// picture is the frame drawn last, written as
// "<folder>/<two-digit index>_<name>.png".
class ReplayShots : public quarn::core::Updateable
{
public:
    struct Step
    {
        int frame = 0;
        std::string name;
    };

    // The most steps a file may hold; a record of hours would not need more.
    static constexpr std::size_t MAXIMUM_STEPS = 1000;

    // A list of lines "frame name"; blank lines and lines starting with '#'
    // are skipped. Throws when a line is no "frame name" with a frame of 0
    // or more in rising order and a name of at most 64 letters, digits, '-'
    // and '_', or when the list holds more than MAXIMUM_STEPS steps.
    static std::vector<Step> readSteps(std::istream& in);

    // The folder is created at the first picture.
    ReplayShots(std::vector<Step> steps, std::string folder);

    void update(double time, double step) override;

    // The pictures' paths in the order they were written.
    const std::vector<std::string>& getWritten() const { return m_written; }
    // With keep set the captured pictures stay in memory too, in order.
    void setKeepImages(bool keep) { m_keepImages = keep; }
    const std::vector<quarn::graphics::ImageRefPtr>& getImages() const { return m_images; }
    // The updates seen so far.
    int getFrame() const { return m_frame; }

private:
    void shoot(const Step& step);

    std::vector<Step> m_steps;
    std::string m_folder;
    std::size_t m_next = 0;
    int m_frame = 0;
    bool m_keepImages = false;
    std::vector<std::string> m_written;
    std::vector<quarn::graphics::ImageRefPtr> m_images;
};

} // namespace quarn::pebblewick::kernel
