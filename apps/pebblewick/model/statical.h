#pragma once

#include "apps/pebblewick/model/entity.h"

namespace quarn::pebblewick {

// A piece of level geometry: a node with its visual, optionally hung under a
// given parent node, optionally with a body. Its copy builds a node of its
// own, which is what lets backups bring level pieces back.
class Statical : public Entity
{
public:
    static constexpr quarn::core::Identifier IDENTIFIER{"statical"};

    Statical() : Entity(AB_AUTOMATIC, RB_RESET, BO_NONE) {}
    // A new node with the source node's transform, visual (shared), name,
    // shadow mode and clones of its controllers other than rigid-body ones:
    // the clone builds its own body when it enters a world.
    Statical(const Statical& other);

    quarn::core::Identifier identifier() const override { return IDENTIFIER; }
    Entity* clone() const override { return new Statical(*this); }
    void addToWorld(LevelServices* stage) override;

    quarn::objects::Node* getParentNode() const { return m_parentNode; }
    void setParentNode(quarn::objects::Node* node) { m_parentNode = node; }
    bool isNoLOD() const { return m_noLOD; }
    void setNoLOD(bool value) { m_noLOD = value; }
    // Another name of the node property.
    quarn::objects::Node* getScene() const { return getNode(); }
    void setScene(quarn::objects::Node* node) { setNode(node); }

protected:
    void warnWithoutVisual() const;

private:
    quarn::objects::Node* m_parentNode = nullptr;
    bool m_noLOD = false;
};

using StaticalRefPtr = quarn::core::RefPtr<Statical>;

} // namespace quarn::pebblewick
