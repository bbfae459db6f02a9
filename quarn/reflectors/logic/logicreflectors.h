#pragma once

namespace quarn::reflect {
class Type;
}

// Registrations of the logic module's classes, in the order the start-up
// list runs them.
namespace quarn::logicreflectors {

void reflectMessages();
void reflectTopics();
void reflectMessageHub();
void reflectActions();
void reflectScripts();
void reflectEntities();
void reflectNodeControllers();

// All of the above, in order.
void reflectLogic();

} // namespace quarn::logicreflectors
