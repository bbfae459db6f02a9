#pragma once

#include <string>

#include "quarn/core/timer.h"
#include "quarn/framework/scriptentity.h"
#include "quarn/input/inputbindingset.h"
#include "quarn/objects/node.h"

namespace quarn::framework {

// A level of the generic application: a script entity with its directory,
// a root node, a timer, optional welcome, failure and success scenes and the
// input bindings it installs.
class Level : public ScriptEntity
{
public:
    Level();
    // Copies the path; shares root, timer, scenes and bindings.
    Level(const Level& other);

    Level* clone() const override { return new Level(*this); }
    // Also lets go of the scenes and starts over with an empty binding set;
    // path and timer stay.
    void shutdown() override;

    const std::string& getPath() const { return m_path; }
    void setPath(const std::string& path) { m_path = path; }
    quarn::objects::Node* getRoot() const { return m_root.get(); }
    void setRoot(quarn::objects::Node* root) { m_root = root; }
    quarn::core::Timer* getTimer() const { return m_timer.get(); }
    void setTimer(quarn::core::Timer* timer) { m_timer = timer; }
    quarn::objects::Node* getWelcomeScene() const { return m_welcomeScene.get(); }
    void setWelcomeScene(quarn::objects::Node* scene) { m_welcomeScene = scene; }
    quarn::objects::Node* getFailureScene() const { return m_failureScene.get(); }
    void setFailureScene(quarn::objects::Node* scene) { m_failureScene = scene; }
    quarn::objects::Node* getSuccessScene() const { return m_successScene.get(); }
    void setSuccessScene(quarn::objects::Node* scene) { m_successScene = scene; }
    quarn::input::InputBindingSet* getBindings() const { return m_bindings.get(); }

private:
    std::string m_path;
    quarn::objects::NodeRefPtr m_root;
    quarn::core::TimerRefPtr m_timer;
    quarn::objects::NodeRefPtr m_welcomeScene;
    quarn::objects::NodeRefPtr m_failureScene;
    quarn::objects::NodeRefPtr m_successScene;
    quarn::core::RefPtr<quarn::input::InputBindingSet> m_bindings;
};

using LevelRefPtr = quarn::core::RefPtr<Level>;

} // namespace quarn::framework
