#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "quarn/core/memory/blockpool.h"

namespace quarn::core {

class ProfilerOutputHandler;

// Measures where frame time goes: a tree of named sections below a root.
// Each frame "Main loop" is entered by beginFrame and left by endFrame; when
// a section directly below the root is left, its frame values and those of
// every section below it are folded into running statistics.
class Profiler
{
public:
    struct Section
    {
        Section(const char* name, Section* parent);

        void resetStatistics();
        // Folds this frame's values with the frame total, then the children's.
        void fold(std::int64_t frameTotal);
        Section* findChild(const char* name) const;

        std::int64_t frameTicks = 0;
        std::int64_t frameChildTicks = 0;
        std::uint32_t frameCalls = 0;
        float frameShare = 0.0f;
        // Found by identity of the text, not by its characters.
        const char* name;
        std::int64_t startStamp = 0;
        std::uint32_t samples = 0;
        Section* parent;
        std::vector<Section*> children;
        std::int32_t depth;
        std::int64_t totalTicks = 0;
        std::int64_t totalChildTicks = 0;
        std::uint32_t totalCalls = 0;
        float averageShare = 0.0f;
        float minimumShare = 0.0f;
        float maximumShare = 0.0f;
    };

    static const char* const MAIN_LOOP;

    Profiler();
    Profiler(const Profiler&) = delete;
    Profiler& operator=(const Profiler&) = delete;
    ~Profiler();

    static Profiler& instance();

    void beginFrame();
    void endFrame();

    void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }

    void resetStatistics();
    void outputStatistics(ProfilerOutputHandler& handler);
    // Writes the text table; throws when the file cannot be written.
    void outputStatisticsToFile(const std::string& fileName);

    const Section& getRoot() const { return *m_root; }
    const Section& getCurrentSection() const { return *m_current; }

private:
    void enter(const char* name);
    void leave();
    void destroyChildren(Section& section);

    Section* m_root;
    Section* m_current;
    BlockPool<Section> m_pool;
    bool m_enabled = true;
};

} // namespace quarn::core
