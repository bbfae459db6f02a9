/*
 * Decides by wildcard which entries stay in a list. With no patterns nothing matches, so a plain
 * filter empties the list and an excluding one keeps it whole.
 */
#include "quarn/io/filefilter.h"

#include <algorithm>

#include "quarn/io/textutil.h"

namespace quarn::io {

bool FileFilter::keeps(const std::string& text) const
{
    bool matched = std::any_of(m_patterns.begin(), m_patterns.end(),
                               [&](const std::string& pattern) { return matchesWildcard(text, pattern); });
    return matched != m_exclude;
}

void FileFilter::apply(std::vector<FileInfo>& list) const
{
    std::erase_if(list, [&](const FileInfo& info) { return !keeps(info.path); });
}

} // namespace quarn::io
