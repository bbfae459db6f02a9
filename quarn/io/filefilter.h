#pragma once

#include <string>
#include <vector>

#include "quarn/io/fileinfo.h"

namespace quarn::io {

// Wildcard patterns that keep the texts matching any of them, or with
// exclude set, the texts matching none.
class FileFilter
{
public:
    void addPattern(const std::string& pattern) { m_patterns.push_back(pattern); }
    void setExclude(bool exclude) { m_exclude = exclude; }

    bool keeps(const std::string& text) const;
    // Removes the entries whose path the filter does not keep, in order.
    void apply(std::vector<FileInfo>& list) const;

private:
    std::vector<std::string> m_patterns;
    bool m_exclude = false;
};

} // namespace quarn::io
