/*
 * Renders an asset's modification time as text, with an empty string for a time that is unknown or
 * cannot be converted.
 */
#include "quarn/assets/assetdescription.h"

#include <ctime>

namespace quarn::assets {

std::string AssetDescription::getTimeText() const
{
    if (m_modificationTime == 0)
        return std::string();
    std::time_t time = static_cast<std::time_t>(m_modificationTime);
    std::tm calendar{};
    if (!localtime_r(&time, &calendar))
        return std::string();
    // asctime_r needs 26 bytes; years beyond four digits need more.
    char buffer[64];
    if (!asctime_r(&calendar, buffer))
        return std::string();
    std::string text(buffer);
    // asctime_r ends its text with a newline, which is cut off here.
    return text.substr(0, text.find_first_of("\r\n"));
}

} // namespace quarn::assets
