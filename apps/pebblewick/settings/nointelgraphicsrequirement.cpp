/*
 * Compares the graphics vendor the display reports with Intel: a match writes an explanation to
 * the caller's stream and fails the requirement, while another vendor passes and writes nothing.
 */
#include "apps/pebblewick/settings/nointelgraphicsrequirement.h"

#include <ostream>

#include "quarn/graphics/display.h"

namespace quarn::pebblewick::settings {

bool NoIntelGraphicsRequirement::check(std::ostream& out, int language)
{
    if (m_display.getCapabilities().vendor != quarn::graphics::DisplayCaps::VENDOR_INTEL)
        return true;
    // Language 2 selects the German text; every other number gets the English one, so an unknown
    // language still yields a message.
    if (language == 2) {
        out << "Grafikkarten von Intel werden von diesem Spiel leider nicht unterstuetzt. Es koennte "
               "funktionieren, muss aber nicht.\n"
            << "Manche Laptops benutzen Intel-Chips als Reserve um Strom zu sparen. Versichere dich in diesem "
               "Fall, dass das Netzteil angeschlossen ist,"
            << "und kontrolliere die Energiespareinstellungen.\n";
    } else {
        out << "Intel graphics chips are not supported by this game. They may either work, or fail miserably.\n"
            << "Some modern laptops use Intel chips to save energy. In that case, please make sure your power "
               "supply is connected,"
            << "and check your energy saving settings.\n";
    }
    return false;
}

} // namespace quarn::pebblewick::settings
