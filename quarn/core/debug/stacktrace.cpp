/*
 * Captures the call stack cheaply and names its frames only when someone reads them. The
 * constructor stores raw return addresses; getFrames and getFrame later turn them into "symbol in
 * module" text, and the printing functions go through getFrames. One process-wide mutex covers
 * both capture and naming, which also lets const readers fill in the mutable frames.
 */
#include "quarn/core/debug/stacktrace.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <mutex>
#include <sstream>

#include "quarn/core/logger.h"

namespace quarn::core::debug {

namespace {

// Symbol lookup is not re-entrant everywhere; captures take turns.
std::mutex captureLock;

constexpr int MAX_CAPTURED = 256;
constexpr std::size_t MAX_SYMBOL = 254;
constexpr std::size_t MAX_MODULE = 260;

std::string symbolName(const char* mangled)
{
    if (!mangled)
        return "[unknown function]";
    int status = 0;
    // __cxa_demangle returns memory from malloc, hence free as the deleter.
    std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
    // Names that are not mangled C++ symbols, such as main, fail to demangle and are used as they
    // stand.
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    return name.substr(0, MAX_SYMBOL);
}

// "symbol in module" for a captured frame that has no description yet.
void describe(StackTrace::Frame& frame)
{
    // Location frames have no address to look up, and a frame named earlier by getFrame is not
    // searched again.
    if (!frame.address || !frame.description.empty())
        return;
    try {
        Dl_info info{};
        const bool found = dladdr(frame.address, &info) != 0;
        std::string module = found && info.dli_fname && *info.dli_fname ? info.dli_fname : "[unknown module]";
        // dladdr can find the module but no symbol; the text is then "[unknown function] in"
        // followed by the module path.
        frame.description = symbolName(found ? info.dli_sname : nullptr) + " in " + module.substr(0, MAX_MODULE);
    } catch (...) {
        QUARN_LOG(LOG_WARNING) << "Failed to name a stack frame!" << std::endl;
    }
}

} // namespace

std::string StackTrace::Frame::toString() const
{
    std::ostringstream text;
    text << *this;
    return text.str();
}

std::ostream& operator<<(std::ostream& out, const StackTrace::Frame& frame)
{
    if (frame.address)
        out << frame.address << ": ";
    if (!frame.description.empty())
        out << frame.description;
    if (!frame.file.empty()) {
        out << " (" << frame.file;
        if (frame.line > 0)
            out << ", line " << frame.line;
        out << ")";
    }
    return out;
}

std::ostream& operator<<(std::ostream& out, const StackTrace& trace)
{
    for (const auto& frame : trace.getFrames())
        out << frame << std::endl;
    return out;
}

StackTrace::StackTrace(int maxFrames)
{
    if (enabled)
        capture(maxFrames);
}

// Must not be inlined: the first captured address is dropped as this function's own, and without a
// separate frame a caller's would be lost instead.
__attribute__((noinline)) void StackTrace::capture(int maxFrames)
{
    std::lock_guard<std::mutex> lock(captureLock);
    try {
        void* addresses[MAX_CAPTURED];
        int count = backtrace(addresses, MAX_CAPTURED);
        // The first frame is this function itself.
        int first = 1;
        int last = count;
        // With 40 addresses and maxFrames 10, last becomes 11 and frames 1 to 10 are kept. Zero or
        // a negative maximum sets no limit beyond the array size.
        if (maxFrames > 0 && last - first > maxFrames)
            last = first + maxFrames;
        for (int i = first; i < last; ++i)
            m_frames.push_back({addresses[i], "", "", -1});
        m_symbolsPending = last > first;
    } catch (...) {
        QUARN_LOG(LOG_WARNING) << "Failed to capture stack trace!" << std::endl;
    }
}

const std::vector<StackTrace::Frame>& StackTrace::getFrames() const
{
    std::lock_guard<std::mutex> lock(captureLock);
    if (m_symbolsPending) {
        for (Frame& frame : m_frames)
            describe(frame);
        m_symbolsPending = false;
    }
    return m_frames;
}

const StackTrace::Frame& StackTrace::getFrame(int index) const
{
    std::lock_guard<std::mutex> lock(captureLock);
    Frame& frame = m_frames.at(static_cast<std::size_t>(index));
    // The pending flag stays set, because the other frames may still be unnamed; getFrames clears
    // it after naming them all.
    if (m_symbolsPending)
        describe(frame);
    return frame;
}

void StackTrace::print(std::ostream& out, int maxCount) const
{
    const std::vector<Frame>& frames = getFrames();
    int count = getFrameCount();
    // A negative maximum shows no frame and counts them all as more.
    int shown = maxCount < 0 ? 0 : maxCount < count ? maxCount : count;
    for (int i = 0; i < shown; ++i)
        out << frames[i] << std::endl;
    // Five frames with a maximum of 3 print three lines and then "... (2 more)".
    if (shown < count)
        out << "... (" << count - shown << " more)" << std::endl;
}

void StackTrace::print(int maxCount) const
{
    print(std::cerr, maxCount);
}

std::string StackTrace::toString() const
{
    std::ostringstream text;
    text << *this;
    return text.str();
}

} // namespace quarn::core::debug
