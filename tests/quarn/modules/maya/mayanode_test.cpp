/*
 * Exercises Maya nodes, node paths and the import context's list of nodes without parsing any
 * scene text. Most cases build nodes by hand, register them with a context, and then check what
 * lookup, removal and visibility make of them. Parents are plain strings, so a case can name a
 * parent that is missing, shared by several nodes or part of a cycle. The order of adding matters:
 * a node's index and the choice between equal names both follow from it.
 */
#include "quarn/modules/maya/mayanode.h"

#include <gtest/gtest.h>

#include "quarn/modules/maya/attributes/boolattribute.h"
#include "quarn/modules/maya/attributes/mayasimpleattribute.h"
#include "quarn/modules/maya/mayaimportcontext.h"
#include "quarn/modules/maya/mayanodepath.h"
#include "tests/quarn/modules/maya/mayatesting.h"

namespace quarn::maya::test {

namespace {

// The returned pointer stays usable after the node is registered. The one test that deletes such a
// node takes it out of the context first.
MayaNode* add(MayaImportContext& context, int type, const std::string& name, const std::string& parent = "")
{
    auto* node = new MayaNode(type);
    node->name = name;
    node->parent = parent;
    context.addNode(node);
    return node;
}

TEST(MayaNode, StartsWithTheKnownAttributesOfItsType)
{
    MayaNode transform(MayaNode::TYPE_TRANSFORM);
    ASSERT_EQ(1u, transform.attributes.size());
    EXPECT_EQ("v", transform.attributes[0]->name);
    EXPECT_TRUE(static_cast<BoolAttribute*>(transform.attributes[0])->value);

    MayaNode camera(MayaNode::TYPE_CAMERA);
    ASSERT_EQ(4u, camera.attributes.size());
    // getAttribute checks the kind before the cast. The findAttribute calls below take a name
    // only, so their casts rely on the constructor having made double attributes under those
    // names.
    auto* aperture = static_cast<Double2Attribute*>(camera.getAttribute("cap", ATTRIBUTE_DOUBLE2));
    ASSERT_TRUE(aperture);
    EXPECT_EQ((std::array<double, 2>{1.417, 0.945}), aperture->value);
    EXPECT_DOUBLE_EQ(1000.0, static_cast<DoubleAttribute*>(camera.findAttribute("fcp"))->value[0]);
    EXPECT_DOUBLE_EQ(35.0, static_cast<DoubleAttribute*>(camera.findAttribute("fl"))->value[0]);
    EXPECT_DOUBLE_EQ(0.01, static_cast<DoubleAttribute*>(camera.findAttribute("ncp"))->value[0]);

    MayaNode mesh(MayaNode::TYPE_MESH);
    std::vector<std::string> names;
    // Comparing whole lists checks the order in which the constructor adds the attributes as well
    // as their names and kinds.
    for (MayaAttribute* attribute : mesh.attributes)
        names.push_back(attribute->name + "=" + attributeTypeName(attribute->kind));
    EXPECT_EQ((std::vector<std::string>{"ed=long3multi", "fc=polyFaces", "pt=float3multi", "vt=float3multi",
                                        "uvst=uvset", "clst=colorset"}),
              names);
    EXPECT_EQ(1u, MayaNode(MayaNode::TYPE_LAMBERT).attributes.size());
    EXPECT_EQ(2u, MayaNode(MayaNode::TYPE_REFERENCE).attributes.size());
    EXPECT_TRUE(MayaNode(MayaNode::TYPE_OTHER).attributes.empty());
    // A node outside a context has index -1; being added to one gives it its position there.
    EXPECT_EQ(-1, mesh.index);
}

TEST(MayaNode, TypedLookupNamesNodeAndKinds)
{
    MayaNode mesh(MayaNode::TYPE_MESH);
    mesh.name = "pCubeShape1";
    // A missing attribute gives null, while one that exists with another kind throws.
    EXPECT_EQ(nullptr, mesh.getAttribute("absent", ATTRIBUTE_DOUBLE));
    EXPECT_EQ("Wrong attribute type for attribute 'vt' in node 'pCubeShape1'. Expected double, but was float3multi!",
              failureOf([&] { mesh.getAttribute("vt", ATTRIBUTE_DOUBLE); }));
}

TEST(MayaNodePath, SplitsAtTheLastBar)
{
    MayaNodePath plain("pCube1", 0);
    EXPECT_EQ("pCube1", plain.name);
    EXPECT_FALSE(plain.hasParent());
    MayaNodePath root("|pCube1", 0);
    EXPECT_EQ("pCube1", root.name);
    EXPECT_FALSE(root.hasParent());
    // The last bar leaves "pCube1" as the name and "|world|group1" as the path; parentName is the
    // last piece of that path. The type is handed back as given.
    MayaNodePath deep("|world|group1|pCube1", 15);
    EXPECT_EQ("pCube1", deep.name);
    EXPECT_EQ("group1", deep.parentName);
    EXPECT_EQ("|world|group1", deep.parentPath);
    EXPECT_EQ(15, deep.type);
}

TEST(MayaImportContext, FindsNodesByNameAndPath)
{
    MayaImportContext context;
    EXPECT_TRUE(context.sorted);
    MayaNode* first = add(context, MayaNode::TYPE_TRANSFORM, "pCube1", "group1");
    MayaNode* second = add(context, MayaNode::TYPE_TRANSFORM, "pCube1", "|group2");
    MayaNode* shape = add(context, MayaNode::TYPE_MESH, "pCube1", "pCube1");
    add(context, MayaNode::TYPE_TRANSFORM, "a");
    add(context, MayaNode::TYPE_TRANSFORM, "zz");
    // Adding clears the sorted flag and the lookups below leave it set again. The index is
    // independent of that sorting: the shape was added third, so it has 2.
    EXPECT_FALSE(context.sorted);
    EXPECT_EQ(2, shape->index);

    // Type 0 accepts nodes of any type, here transforms and the mesh alike.
    EXPECT_EQ(first, context.findNode(0, "pCube1")) << "the first added";
    EXPECT_EQ(first, context.findNode(0, "|group1|pCube1"));
    EXPECT_EQ(second, context.findNode(0, "|group2|pCube1")) << "by the parent path as written";
    // A bar in front with no parent after it counts as a bare name, so this finds a node although
    // its parent is group1.
    EXPECT_EQ(first, context.findNode(0, "|pCube1"));
    EXPECT_EQ(shape, context.findNode(MayaNode::TYPE_MESH, "pCube1"));
    // The shape's parent was written as plain "pCube1", and the longer path still reaches it.
    EXPECT_EQ(shape, context.findNode(0, "|group1|pCube1|pCube1"));
    EXPECT_EQ(nullptr, context.findNode(0, "|group3|pCube1"));
    EXPECT_EQ(nullptr, context.findNode(0, "pcube1")) << "case-sensitive";
    EXPECT_EQ(nullptr, context.findNode(0, ""));
    EXPECT_TRUE(context.sorted);

    context.removeNode(first);
    delete first;
    // Removal closes the gap: second moves from 1 to 0 and the shape from 2 to 1.
    EXPECT_EQ(0, second->index);
    EXPECT_EQ(1, shape->index);
    EXPECT_EQ(second, context.findNode(0, "pCube1"));
}

TEST(MayaImportContext, VisibilityFollowsTheParents)
{
    MayaImportContext context;
    MayaNode* hidden = add(context, MayaNode::TYPE_TRANSFORM, "hidden");
    static_cast<BoolAttribute*>(hidden->findAttribute("v"))->value = false;
    MayaNode* hiddenShape = add(context, MayaNode::TYPE_MESH, "hiddenShape", "hidden");
    MayaNode* group = add(context, MayaNode::TYPE_TRANSFORM, "group", "lost");
    MayaNode* grouped = add(context, MayaNode::TYPE_MESH, "groupedShape", "|lost|group");
    MayaNode* self = add(context, MayaNode::TYPE_MESH, "self", "self");
    // The mesh is added before the transform of the same name, so taking the first node called
    // "shape" would make the mesh its own parent, the case that ends as hidden just above.
    MayaNode* selfTransform = add(context, MayaNode::TYPE_MESH, "shape", "shape");
    add(context, MayaNode::TYPE_TRANSFORM, "shape");
    MayaNode* looseMesh = add(context, MayaNode::TYPE_MESH, "loose");

    EXPECT_FALSE(hidden->isVisible(context));
    EXPECT_FALSE(hiddenShape->isVisible(context));
    EXPECT_TRUE(group->isVisible(context)) << "a parent that is not there hides nothing";
    EXPECT_TRUE(grouped->isVisible(context));
    EXPECT_FALSE(self->isVisible(context)) << "its own parent, no transform besides";
    EXPECT_TRUE(selfTransform->isVisible(context)) << "the transform of the same name is the parent";
    EXPECT_TRUE(looseMesh->isVisible(context));
}

TEST(MayaImportContext, ParentCyclesEndAsHidden)
{
    MayaImportContext context;
    MayaNode* a = add(context, MayaNode::TYPE_TRANSFORM, "a", "c");
    MayaNode* b = add(context, MayaNode::TYPE_MESH, "b", "a");
    add(context, MayaNode::TYPE_TRANSFORM, "c", "b");
    // The loop is a, c, b and back to a. This node is not on it, but its chain of parents runs
    // into it, so a walk that only watched for its starting node would never end here.
    MayaNode* outside = add(context, MayaNode::TYPE_MESH, "outside", "a");
    EXPECT_FALSE(a->isVisible(context));
    EXPECT_FALSE(b->isVisible(context));
    EXPECT_FALSE(outside->isVisible(context));
}

} // namespace

} // namespace quarn::maya::test
