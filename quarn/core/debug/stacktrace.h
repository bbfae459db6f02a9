#pragma once

#include <atomic>
#include <ostream>
#include <string>
#include <vector>

namespace quarn::core::debug {

// The call stack at the point of construction, as a list of frames. A frame
// is either a captured return address (symbol and module) or a source
// location that an exception names as its throw site.
class StackTrace
{
public:
    struct Frame
    {
        // Null for a location frame.
        const void* address = nullptr;
        // "symbol in module" for a captured frame, the function for a location.
        std::string description;
        std::string file;
        int line = -1;

        std::string toString() const;
    };

    // Process-wide switch; while off, new traces capture nothing.
    static inline std::atomic<bool> enabled{true};

    // Captures the caller's stack, at most maxFrames frames (0: no limit).
    explicit StackTrace(int maxFrames = 0);

    // The frames with their symbols, looked up on the first call.
    const std::vector<Frame>& getFrames() const;
    // One frame, with only its own symbol looked up.
    const Frame& getFrame(int index) const;
    // Null for a location frame; looks nothing up.
    const void* getFrameAddress(int index) const { return m_frames.at(static_cast<std::size_t>(index)).address; }
    int getFrameCount() const { return static_cast<int>(m_frames.size()); }
    void insertFrame(const Frame& frame) { m_frames.insert(m_frames.begin(), frame); }
    void addFrame(const Frame& frame) { m_frames.push_back(frame); }

    // Writes at most maxCount frames and a line naming how many remain.
    void print(std::ostream& out, int maxCount) const;
    void print(int maxCount) const;
    std::string toString() const;

private:
    void capture(int maxFrames);

    // A capture keeps only the return addresses: naming them searches each
    // module's symbol table, which in a large program took tens of
    // milliseconds a trace, while most traces are never read (an exception
    // caught and answered by a fallback).
    mutable std::vector<Frame> m_frames;
    mutable bool m_symbolsPending = false;
};

std::ostream& operator<<(std::ostream& out, const StackTrace::Frame& frame);
// Every frame, each on its own line.
std::ostream& operator<<(std::ostream& out, const StackTrace& trace);

} // namespace quarn::core::debug
