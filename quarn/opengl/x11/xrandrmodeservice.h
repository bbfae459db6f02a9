#pragma once

#include "quarn/opengl/x11/displaymodeservice.h"
#include "quarn/opengl/x11/glxtypes.h"

namespace quarn::opengl::x11 {

// The display modes of the X server's default screen through XRandR's
// screen configurations (sizes and their rates).
class XRandRModeService : public DisplayModeService
{
public:
    explicit XRandRModeService(XDisplay* display);
    ~XRandRModeService() override;

    quarn::graphics::DisplayMode getCurrentMode() override;
    void getModes(std::vector<quarn::graphics::DisplayMode>& modes) override;
    void setMode(const quarn::graphics::DisplayMode& mode) override;
    void restoreMode() override;

private:
    std::uint32_t getBitsPerPixel() const;
    void applyConfiguration(int sizeIndex, short rate, unsigned short rotation);

    XDisplay* m_display;
    // The desktop's configuration before the first switch; -1 while unswitched.
    int m_savedSize = -1;
    short m_savedRate = 0;
    unsigned short m_savedRotation = 0;
};

} // namespace quarn::opengl::x11
