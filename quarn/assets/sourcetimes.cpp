#include "quarn/assets/sourcetimes.h"

#include <cstdint>
#include <filesystem>
#include <system_error>

#include "quarn/assets/assetdescription.h"
#include "quarn/io/fileattributes.h"

namespace quarn::assets {

bool isSourceNewer(const AssetDescription& source, const AssetDescription& target)
{
    const std::int64_t targetTime = target.getModificationTime();
    if (source.getModificationTime() > targetTime)
        return true;
    // Sources inside archives have no file of their own to ask.
    const std::string& sourcePath = source.getPath();
    if (!quarn::io::exists(sourcePath))
        return false;
    // A source rewritten within the second its target was made in looks as
    // old as the target in whole seconds: the files' own times tell them
    // apart.
    std::error_code sourceError;
    std::error_code targetError;
    const auto sourceWritten = std::filesystem::last_write_time(sourcePath, sourceError);
    const auto targetWritten = std::filesystem::last_write_time(target.getPath(), targetError);
    if (!sourceError && !targetError)
        return sourceWritten >= targetWritten;
    return static_cast<std::int64_t>(quarn::io::getModificationTime(sourcePath)) > targetTime;
}

} // namespace quarn::assets
