/*
 * Names the event types that handlers are bound to, one constant per type, grouped by the kind of
 * event. Being inline constexpr, each is a single object shared by every file that includes it.
 * The text is what identifies a type, while the namespaces only group the constants, so a new text
 * must differ from those in all four groups and from the "evtunknown" an Event starts with.
 */
#pragma once

#include "quarn/core/identifier.h"

// The GUI's event types: identifiers of fixed plain names, compared by value.
namespace quarn::gui {

namespace commandevents {
inline constexpr quarn::core::Identifier EVT_BUTTON{"evtbutton"};
inline constexpr quarn::core::Identifier EVT_CHECKBOX{"evtcheckbox"};
inline constexpr quarn::core::Identifier EVT_CHOICE{"evtchoice"};
inline constexpr quarn::core::Identifier EVT_HYPERLINK{"evthyperlink"};
// The text does not always follow the constant's name: this one has no evt prefix. Code that
// refers to a type by its text needs the exact string.
inline constexpr quarn::core::Identifier EVT_MENU{"menu"};
inline constexpr quarn::core::Identifier EVT_SLIDER{"evtslider"};
inline constexpr quarn::core::Identifier EVT_STARTDRAG{"startdrag"};
inline constexpr quarn::core::Identifier EVT_STOPDRAG{"stopdrag"};
inline constexpr quarn::core::Identifier EVT_TEXT{"evttext"};
inline constexpr quarn::core::Identifier EVT_TEXTENTER{"evttextenter"};
} // namespace commandevents

namespace scrollevents {
inline constexpr quarn::core::Identifier EVT_SCROLL{"evtscroll"};
inline constexpr quarn::core::Identifier EVT_LINEUP{"evtlineup"};
inline constexpr quarn::core::Identifier EVT_LINEDOWN{"evtlinedown"};
inline constexpr quarn::core::Identifier EVT_PAGEUP{"evtpageup"};
inline constexpr quarn::core::Identifier EVT_PAGEDOWN{"evtpagedown"};
inline constexpr quarn::core::Identifier EVT_THUMB{"evtthumb"};
} // namespace scrollevents

namespace mouseevents {
// Like the constants' names, the texts of this group have no evt prefix.
inline constexpr quarn::core::Identifier ENTER_WINDOW{"enterwindow"};
inline constexpr quarn::core::Identifier LEAVE_WINDOW{"leavewindow"};
inline constexpr quarn::core::Identifier LEFT_DOWN{"leftdown"};
inline constexpr quarn::core::Identifier LEFT_UP{"leftup"};
inline constexpr quarn::core::Identifier LEFT_DCLICK{"leftdclick"};
inline constexpr quarn::core::Identifier MIDDLE_DOWN{"middledown"};
inline constexpr quarn::core::Identifier MIDDLE_UP{"middleup"};
inline constexpr quarn::core::Identifier MIDDLE_DCLICK{"middeldclick"};
inline constexpr quarn::core::Identifier RIGHT_DOWN{"rightdown"};
inline constexpr quarn::core::Identifier RIGHT_UP{"rightup"};
inline constexpr quarn::core::Identifier RIGHT_DCLICK{"rightdclick"};
inline constexpr quarn::core::Identifier MOTION{"motion"};
inline constexpr quarn::core::Identifier MOUSEWHEEL{"mousewheel"};
} // namespace mouseevents

namespace windowevents {
inline constexpr quarn::core::Identifier EVT_CLOSE{"evtclose"};
inline constexpr quarn::core::Identifier EVT_ENDSESSION{"evtendsessio"};
} // namespace windowevents

} // namespace quarn::gui
