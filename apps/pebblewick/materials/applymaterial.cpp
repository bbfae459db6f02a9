/*
 * Replaces the materials in a node tree, either with one shared material or with a clone per place
 * that carries on the imported material found there. applyMaterial walks the tree and lets choose
 * pick the replacement for each place; when cloning, choose goes through cloneWithBaseMaterial,
 * which asks findBaseMaterial what to keep. hasMaterial is a separate walk over the same places
 * that changes nothing.
 */
#include "apps/pebblewick/materials/applymaterial.h"

#include "apps/pebblewick/materials/defaultmaterial.h"
#include "quarn/graphics/material.h"
#include "quarn/objects/node.h"
#include "quarn/objects/submesh.h"
#include "quarn/objects/visual.h"

namespace quarn::pebblewick::materials {

namespace {

quarn::graphics::Material* choose(quarn::graphics::Material& material, quarn::graphics::Material* old, bool clone)
{
    return clone ? cloneWithBaseMaterial(material, old) : &material;
}

} // namespace

// Searches depth first, so a game material whose parts are an empty game material and then an
// imported X gives X. A null comes back as null, since the cast fails and old is returned.
quarn::graphics::Material* findBaseMaterial(quarn::graphics::Material* old)
{
    auto* game = dynamic_cast<DefaultMaterial*>(old);
    if (!game)
        return old;
    for (const quarn::graphics::MaterialRefPtr& part : game->getMaterials())
        if (quarn::graphics::Material* base = findBaseMaterial(part.get()))
            return base;
    return nullptr;
}

quarn::graphics::Material* cloneWithBaseMaterial(quarn::graphics::Material& material, quarn::graphics::Material* old)
{
    quarn::graphics::Material* base = findBaseMaterial(old);
    if (!base)
        return &material;
    quarn::graphics::MaterialRefPtr copy(material.clone());
    // Only composites take the base as a part; any other material is shared.
    auto* composite = dynamic_cast<quarn::graphics::CompositeMaterial*>(copy.get());
    if (!composite)
        return &material;
    // The base joins the clone while the old material is still in its place, so the clone holds a
    // reference before setMaterial can drop the old one.
    composite->addMaterial(quarn::graphics::MaterialRefPtr(base));
    composite->shader();
    // Leaving the clone in copy would release it on return. The caller takes the plain pointer
    // into a RefPtr, as applyMaterial does.
    return copy.handOver();
}

void applyMaterial(quarn::graphics::Material& material, quarn::objects::Node& node, bool clone)
{
    for (const quarn::objects::NodeRefPtr& child : node.getChildren())
        if (child)
            applyMaterial(material, *child, clone);
    quarn::objects::Visual* visual = node.getVisual();
    if (!visual)
        return;
    if (quarn::graphics::Material* old = visual->getMaterial()) {
        quarn::graphics::MaterialRefPtr chosen(choose(material, old, clone));
        visual->setMaterial(chosen.get());
    }
    for (const quarn::objects::SubMeshRefPtr& subMesh : visual->getSubMeshes()) {
        if (quarn::graphics::Material* old = subMesh->getMaterial()) {
            quarn::graphics::MaterialRefPtr chosen(choose(material, old, clone));
            subMesh->setMaterial(chosen.get());
        }
    }
}

void applyMaterial(quarn::graphics::Material& material, quarn::objects::Node& node)
{
    applyMaterial(material, node, false);
}

bool hasMaterial(quarn::objects::Node& node)
{
    if (quarn::objects::Visual* visual = node.getVisual()) {
        if (visual->getMaterial())
            return true;
        for (const quarn::objects::SubMeshRefPtr& subMesh : visual->getSubMeshes())
            if (subMesh->getMaterial())
                return true;
    }
    for (const quarn::objects::NodeRefPtr& child : node.getChildren())
        if (child && hasMaterial(*child))
            return true;
    return false;
}

} // namespace quarn::pebblewick::materials
