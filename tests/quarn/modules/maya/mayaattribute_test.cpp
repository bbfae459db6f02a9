/*
 * Feeds single setAttr statements into attribute objects and compares the decoded fields, or the
 * text of the exception, with literals. Most tests go through two helpers: one makes a new
 * attribute by kind, reads one statement into it and hands it back, while the other reads into an
 * attribute the caller owns and returns the failure text, so the caller can also check what a
 * refused statement left behind. Name lookup, the index-range parser, connections and typed lookup
 * are called directly. The tests share no state, so they can run in any order.
 */
#include "quarn/modules/maya/mayaattribute.h"

#include <gtest/gtest.h>

#include <map>

#include "quarn/modules/maya/attributes/boolattribute.h"
#include "quarn/modules/maya/attributes/genericattributes.h"
#include "quarn/modules/maya/attributes/getattributevalue.h"
#include "quarn/modules/maya/attributes/mayamultiattribute.h"
#include "quarn/modules/maya/attributes/mayasimpleattribute.h"
#include "quarn/modules/maya/attributes/multiattributeset.h"
#include "quarn/modules/maya/attributes/nurbsattributes.h"
#include "quarn/modules/maya/attributes/polyfacesattribute.h"
#include "quarn/modules/maya/attributes/referenceeditsattribute.h"
#include "quarn/modules/maya/attributes/stringattribute.h"
#include "tests/quarn/modules/maya/mayatesting.h"

namespace quarn::maya::test {

namespace {

// Reads the setAttr statement into a new attribute of the kind.
template <class A> std::unique_ptr<A> read(int kind, const std::string& statement)
{
    // The cast is unchecked, so the kind constant must belong to class A. A mismatched pair is
    // undefined behaviour, not a failed expectation.
    std::unique_ptr<A> attribute(static_cast<A*>(createAttribute(kind)));
    auto setAttr = command(statement);
    // When the factory returns null or the statement gives no command, the read is skipped and the
    // caller gets null or a freshly constructed attribute. An exception from setValue is not
    // caught here; it ends the calling test as a failure.
    if (attribute && setAttr)
        attribute->setValue(*setAttr);
    return attribute;
}

// Takes the attribute by reference so that one object can go through several statements and be
// inspected after a failure. The parsed command is dereferenced without a check, so the statement
// itself must parse; what is expected to fail is setValue.
template <class A> std::string failureReading(A& attribute, const std::string& statement)
{
    auto setAttr = command(statement);
    return failureOf([&] { attribute.setValue(*setAttr); });
}

TEST(MayaAttribute, KindNamesBothWays)
{
    // Each kind has to survive number to name to number. Kinds that can be created must also
    // report their own number, and so must their clones.
    for (int kind = 0; kind < ATTRIBUTE_KIND_COUNT; ++kind) {
        EXPECT_EQ(kind, attributeTypeFromString(attributeTypeName(kind)));
        std::unique_ptr<MayaAttribute> made(createAttribute(kind));
        // The dummy kind has a name that maps back to it but no object, so the factory gives null
        // and the checks on an instance are skipped.
        if (kind == ATTRIBUTE_DUMMY) {
            EXPECT_FALSE(made);
            continue;
        }
        ASSERT_TRUE(made) << kind;
        EXPECT_EQ(kind, made->kind);
        // clone() returns a raw pointer that the caller has to delete, hence the unique_ptr.
        std::unique_ptr<MayaAttribute> copy(made->clone());
        EXPECT_EQ(kind, copy->kind);
    }
    // The loop above would still pass if names and numbers were shifted together. These literals
    // pin the actual numbering.
    EXPECT_EQ(24, attributeTypeFromString("uvset"));
    EXPECT_EQ(21, attributeTypeFromString("polyFaces"));
    // Names are case-sensitive. The same unknown name throws from attributeTypeFromString but
    // gives -1 from findAttributeType, so callers choose between the two by how they want a miss
    // reported.
    EXPECT_EQ("Unknown attribute type 'UVSet'!", failureOf([] { attributeTypeFromString("UVSet"); }));
    EXPECT_EQ(-1, findAttributeType("UVSet"));
    EXPECT_FALSE(createAttribute(-1));
    EXPECT_FALSE(createAttribute(25));

    for (const char* made : {"bool", "double", "double3", "float", "long", "string"}) {
        std::unique_ptr<MayaAttribute> attribute(createAttributeFromString(made));
        ASSERT_TRUE(attribute) << made;
        EXPECT_EQ(findAttributeType(made), attribute->kind);
    }
    // Being a known kind name is not enough here: polyFaces resolves to 21 above, yet this factory
    // returns null for it. Refusal is a null result, not an exception.
    for (const char* refused : {"float3", "double2", "polyFaces", "Int32Array", "", "Bool"})
        EXPECT_FALSE(createAttributeFromString(refused)) << refused;
}

TEST(MayaAttribute, SimpleKindsReadBack)
{
    auto yes = read<BoolAttribute>(ATTRIBUTE_BOOL, "setAttr \".v\" yes;");
    EXPECT_TRUE(yes->value);
    EXPECT_EQ("1", yes->toString());
    // The words on and true are accepted but read as false, whereas yes gives true. For numbers, a
    // nonzero value such as 2 counts as true.
    EXPECT_FALSE(read<BoolAttribute>(ATTRIBUTE_BOOL, "setAttr \".v\" on;")->value);
    EXPECT_FALSE(read<BoolAttribute>(ATTRIBUTE_BOOL, "setAttr \".v\" true;")->value);
    EXPECT_TRUE(read<BoolAttribute>(ATTRIBUTE_BOOL, "setAttr \".v\" 2;")->value);

    auto number = read<DoubleAttribute>(ATTRIBUTE_DOUBLE, "setAttr \".fl\" 12.3456789;");
    EXPECT_DOUBLE_EQ(12.3456789, number->value[0]);
    // toString keeps six significant digits, while the stored value keeps the full double, so the
    // text cannot be used to restore the number.
    EXPECT_EQ("12.3457", number->toString());
    // A statement without any value is not an error for this kind; the number reads as 0.
    EXPECT_DOUBLE_EQ(0.0, read<DoubleAttribute>(ATTRIBUTE_DOUBLE, "setAttr \".fl\";")->value[0]);

    auto pair = read<Double2Attribute>(ATTRIBUTE_DOUBLE2, "setAttr \".cap\" -type \"double2\" 1.5 2;");
    EXPECT_EQ((std::array<double, 2>{1.5, 2.0}), pair->value);
    // The two-component kind has no text form: toString gives an empty string although both values
    // were read.
    EXPECT_EQ("", pair->toString());
    auto triple = read<Double3Attribute>(ATTRIBUTE_DOUBLE3, "setAttr \".t\" -type \"double3\" 1 -2 3;");
    EXPECT_EQ((std::array<double, 3>{1.0, -2.0, 3.0}), triple->value);
    EXPECT_EQ((std::array<float, 1>{0.25f}), read<FloatAttribute>(ATTRIBUTE_FLOAT, "setAttr \".f\" 0.25;")->value);
    // The -type flag is left out here, so the number of components comes from the attribute's
    // class and not from the statement.
    EXPECT_EQ((std::array<float, 2>{1.0f, 2.0f}),
              read<Float2Attribute>(ATTRIBUTE_FLOAT2, "setAttr \".f\" 1 2;")->value);
    EXPECT_EQ((std::array<float, 3>{1.0f, 0.5f, 0.25f}),
              read<Float3Attribute>(ATTRIBUTE_FLOAT3, "setAttr \".c\" -type \"float3\" 1 0.5 0.25;")->value);

    auto integer = read<LongAttribute>(ATTRIBUTE_LONG, "setAttr \".i\" -7.9;");
    EXPECT_EQ(-7, integer->value[0]) << "truncated toward zero";
    EXPECT_EQ("-7", integer->toString());
    // A number beyond the 32-bit range is clamped to the largest value instead of going through an
    // undefined conversion.
    EXPECT_EQ(2147483647, read<LongAttribute>(ATTRIBUTE_LONG, "setAttr \".i\" 1e300;")->value[0]);
    // Both components drop their fraction toward zero: 3.5 becomes 3 and -4.5 becomes -4, where
    // rounding down would give -5.
    EXPECT_EQ((std::array<std::int32_t, 2>{3, -4}),
              read<Long2Attribute>(ATTRIBUTE_LONG2, "setAttr \".i\" 3.5 -4.5;")->value);

    auto text = read<StringAttribute>(ATTRIBUTE_STRING, "setAttr \".ftn\" -type \"string\" \"tex/rock.png\";");
    EXPECT_EQ("tex/rock.png", text->value);
    EXPECT_EQ("tex/rock.png", text->toString());

    // Two numbers are too few for three components. The message repeats the command without the
    // quotes around its arguments.
    Double3Attribute shortTriple;
    EXPECT_EQ("Invalid MEL command: setAttr .t 1 2", failureReading(shortTriple, "setAttr \".t\" 1 2;"));
    BoolAttribute flag;
    // The bare point reaches the attribute as a string, and it is refused as the wrong argument
    // type instead of being read as false.
    EXPECT_EQ("Requested number argument, but was string!", failureReading(flag, "setAttr \".v\" .;"));
}

TEST(MayaAttribute, MultiElementsByRangeOrSize)
{
    // The 24 numbers 0 to 23 fill eight elements of three, so element i holds 3i, 3i+1 and 3i+2;
    // element 7 is therefore 21, 22, 23.
    std::string values;
    for (int i = 0; i < 24; ++i)
        values += " " + std::to_string(i);
    auto vertices = read<Float3MultiAttribute>(ATTRIBUTE_FLOAT3MULTI, "setAttr -s 8 \".vt[0:7]\"" + values + ";");
    ASSERT_EQ(8u, vertices->elements.size());
    EXPECT_EQ((std::array<float, 3>{21, 22, 23}), vertices->elements[7]);

    // Cutting at the last space drops the 23, leaving 23 numbers for eight elements that need 24.
    // The expected text ends after "15 ", because the message quotes just the first 60 characters
    // of the command.
    Float3MultiAttribute shortOne;
    EXPECT_EQ("Invalid MEL command: setAttr -s 8 .vt[0:7] 0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 ",
              failureReading(shortOne, "setAttr -s 8 \".vt[0:7]\"" + values.substr(0, values.rfind(' ')) + ";"));

    // Without a bracket in the name, the -s count sets the number of elements.
    auto sized = read<Float3MultiAttribute>(ATTRIBUTE_FLOAT3MULTI, "setAttr -s 8 \".vt\"" + values + ";");
    ASSERT_EQ(8u, sized->elements.size());
    EXPECT_EQ((std::array<float, 3>{3, 4, 5}), sized->elements[1]);
    // A count of 0 does not discard the data: the three values still make one element.
    auto unsized = read<Float3MultiAttribute>(ATTRIBUTE_FLOAT3MULTI, "setAttr -s 0 \".vt\" 1 2 3;");
    EXPECT_EQ(1u, unsized->elements.size());

    // Later statements fill further elements; values run on past the range into elements that exist.
    auto attribute = read<Float2MultiAttribute>(ATTRIBUTE_FLOAT2MULTI, "setAttr \".ktv[0:3]\";");
    // A range without values is valid and creates its four elements, ready for later statements to
    // fill.
    ASSERT_EQ(4u, attribute->elements.size());
    // Starting at element 1, the nine numbers go 1 2 to element 1, 3 4 to element 2 and 9 9 to
    // element 3. The last three have no element to land in and are dropped without an error or any
    // growth.
    attribute->setValue(*command("setAttr \".ktv[1]\" 1 2 3 4 9 9 9 9 9;"));
    EXPECT_EQ((std::array<float, 2>{3, 4}), attribute->elements[2]);
    EXPECT_EQ((std::array<float, 2>{9, 9}), attribute->elements[3]);

    // The fourth triple ends in 1e+002, which must arrive as the integer 100: exponent notation is
    // valid even where whole numbers are expected.
    auto edges = read<Long3MultiAttribute>(ATTRIBUTE_LONG3MULTI,
                                           "setAttr -s 12 \".ed[0:11]\" 0 1 0 1 2 0 2 3 0 3 0 1e+002 4 5 0 5 6 0 "
                                           "6 7 0 7 4 0 0 4 0 1 5 0 2 6 0 3 7 0;");
    ASSERT_EQ(12u, edges->elements.size());
    EXPECT_EQ((std::array<std::int32_t, 3>{3, 0, 100}), edges->elements[3]);
    EXPECT_EQ((std::array<std::int32_t, 3>{3, 7, 0}), edges->elements[11]);

    // Writing only index 1 or 2 also creates the elements before it, so the size is the index plus
    // one.
    EXPECT_EQ(2u, read<Long2MultiAttribute>(ATTRIBUTE_LONG2MULTI, "setAttr \".l[1]\" 1 2;")->elements.size());
    EXPECT_EQ(3u, read<Float4MultiAttribute>(ATTRIBUTE_FLOAT4MULTI, "setAttr \".c[2]\" 1 2 3 4;")->elements.size());
}

TEST(MayaAttribute, IndexRanges)
{
    // The value 99 is a marker: a name without a bracket returns false and must leave the bounds
    // untouched.
    unsigned int first = 99;
    unsigned int last = 99;
    EXPECT_FALSE(extractMultiAttributeBoundsFromName(".vt", first, last));
    EXPECT_EQ(99u, first);
    // A single index is a range of one, so both bounds are set to 4.
    EXPECT_TRUE(extractMultiAttributeBoundsFromName(".vt[4]", first, last));
    EXPECT_EQ(4u, first);
    EXPECT_EQ(4u, last);
    EXPECT_TRUE(extractMultiAttributeBoundsFromName(".uvst[0].uvsp[0:3]", first, last));
    EXPECT_EQ(0u, last) << "only the first bracket counts";
    // A range running backwards throws instead of counting as empty.
    EXPECT_EQ("Invalid range", failureOf([&] { extractMultiAttributeBoundsFromName(".vt[5:4]", first, last); }));
    EXPECT_TRUE(extractMultiAttributeBoundsFromName(".vt[99999999999999999999]", first, last));
    EXPECT_EQ(4294967295u, first) << "saturates rather than wrapping";

    Float3MultiAttribute attribute;
    // Read through setValue, the same error also carries the command, which tells the user which
    // statement was at fault.
    EXPECT_EQ("Invalid range: setAttr .vt[5:4]", failureReading(attribute, "setAttr \".vt[5:4]\";"));
}

// Counts and indices from a file are bounded before anything grows.
TEST(MayaAttribute, HostileCountsAreRefused)
{
    struct Case
    {
        int kind;
        const char* statement;
        const char* message;
    };
    // The upper bound is exclusive: index 4194304 is refused by [0:4194304], so 4194303 is the
    // last one that fits. The count 1e300 is brought down to a finite integer before the
    // comparison. In the last row the arguments have indices 0 to 5, so the huge edit count ends
    // at index 6, the first one past them.
    const Case cases[] = {
        {ATTRIBUTE_FLOAT3MULTI, "setAttr \".vt[0:4294967295]\";", "Index 4294967295 out of bounds [0:4194304]!"},
        {ATTRIBUTE_FLOAT3MULTI, "setAttr \".vt[4194304]\" 1 2 3;", "Index 4194304 out of bounds [0:4194304]!"},
        {ATTRIBUTE_FLOAT3MULTI, "setAttr -s 1e300 \".vt\";", "Index 8999999999999999999 out of bounds [0:4194304]!"},
        {ATTRIBUTE_POLYFACES, "setAttr \".fc[0:99999999]\";", "Index 99999999 out of bounds [0:4194304]!"},
        {ATTRIBUTE_UVSET, "setAttr \".uvst[5000].uvsp[0]\" 1 2;", "Index 5000 out of bounds [0:1024]!"},
        {ATTRIBUTE_POLYFACES, "setAttr \".fc[0]\" f 3 0 1 2 mu 99999 1 0;", "Index 99999 out of bounds [0:1024]!"},
        {ATTRIBUTE_POLYFACES, "setAttr \".fc[0]\" f 3 0 1 2 mu -1 1 0;", "Index -1 out of bounds [0:1024]!"},
        {ATTRIBUTE_POLYFACES, "setAttr \".fc[0]\" f 2000000000 1 2;", "Invalid MEL command"},
        {ATTRIBUTE_NURBSCURVE, "setAttr \".cc\" 3 1 0 no 3 1e18 0 1;", "Invalid MEL command"},
        {ATTRIBUTE_REFERENCEEDITS, "setAttr \".ed\" rn g 1e18 7 7;", "Invalid argument index 6"},
    };
    for (const Case& entry : cases) {
        std::unique_ptr<MayaAttribute> attribute(createAttribute(entry.kind));
        // Only the text before the first ": " is compared, which removes the quoted command.
        // Bounds such as [0:1024] have no space after the colon and stay whole; a message without
        // the separator is compared in full.
        std::string message = failureReading(*attribute, entry.statement);
        EXPECT_EQ(entry.message, message.substr(0, message.find(": "))) << entry.statement;
    }
}

TEST(MayaAttribute, ColourAndUVSets)
{
    // The first bracket picks the set and the second the range inside it, so eight numbers become
    // four coordinate pairs in set 0.
    auto uvs = read<UVSetAttribute>(ATTRIBUTE_UVSET, "setAttr \".uvst[0].uvsp[0:3]\" -type \"float2\" 0 0 1 0 1 1 0 1;");
    ASSERT_EQ(1u, uvs->sets.size());
    ASSERT_EQ(4u, uvs->sets[0]->elements.size());
    EXPECT_EQ((std::array<float, 2>{1, 1}), uvs->sets[0]->elements[2]);
    uvs->setValue(*command("setAttr \".uvst[0].uvsn\" -type \"string\" \"map1\";"));
    // Naming set 2 grows the list to three and leaves set 1 as a null pointer, so code that walks
    // the sets has to test each one.
    uvs->setValue(*command("setAttr \".uvst[2].uvsp[1]\" 0.5 0.5;"));
    ASSERT_EQ(3u, uvs->sets.size());
    EXPECT_EQ(nullptr, uvs->sets[1]) << "set 1 is not filled yet";
    EXPECT_EQ(2u, uvs->sets[2]->elements.size());
    // The copy must be deep: set 2 is a different object with equal contents, and the gap at set 1
    // stays null instead of being dereferenced.
    std::unique_ptr<UVSetAttribute> copy(static_cast<UVSetAttribute*>(uvs->clone()));
    EXPECT_EQ(nullptr, copy->sets[1]);
    EXPECT_NE(uvs->sets[2].get(), copy->sets[2].get());
    EXPECT_EQ(uvs->sets[2]->elements, copy->sets[2]->elements);

    // With no range after clsp, the -s count gives two colours of four numbers inside set 1.
    auto colours = read<ColorSetAttribute>(ATTRIBUTE_COLORSET, "setAttr -s 2 \".clst[1].clsp\" 1 0 0 1 0 1 0 1;");
    ASSERT_EQ(2u, colours->sets.size());
    EXPECT_EQ((std::array<float, 4>{0, 1, 0, 1}), colours->sets[1]->elements[1]);

    UVSetAttribute empty;
    EXPECT_EQ("Invalid MEL command: setAttr ", failureReading(empty, "setAttr \"\";"));
}

TEST(MayaAttribute, PolyFaces)
{
    // A face record is "f", a count and that many edges; "mu" and "mc" add a set number, a count
    // and the indices. The first face's "mc 1 2 5 6" thus puts 5 and 6 into colour set 1 and
    // leaves set 0 empty, which is why two colour sets are expected. Negative edges are kept as
    // written, since the sign tells the direction.
    auto faces = read<PolyFacesAttribute>(ATTRIBUTE_POLYFACES, "setAttr -s 3 \".fc[0:2]\" -type \"polyFaces\" "
                                                               "f 4 0 1 2 -4 mu 0 4 0 1 3 -2 mc 1 2 5 6 "
                                                               "f 3 4 5 6 h 3 7 8 9 mu 0 3 1 2 3 "
                                                               "f 3 -1 -2 -3;");
    ASSERT_EQ(3u, faces->faces.size());
    const auto& first = faces->faces[0];
    EXPECT_EQ((std::vector<int>{0, 1, 2, -4}), first.edges);
    ASSERT_EQ(1u, first.uvs.size());
    EXPECT_EQ((std::vector<int>{0, 1, 3, 0}), first.uvs[0]) << "negative UV indices read as 0";
    ASSERT_EQ(2u, first.colors.size());
    EXPECT_EQ((std::vector<int>{5, 6}), first.colors[1]);
    EXPECT_TRUE(faces->faces[1].uvs.empty()) << "the mu record after a hole is skipped";
    EXPECT_EQ((std::vector<int>{-1, -2, -3}), faces->faces[2].edges);

    // The name allows one face, so the second "f" asks for index 1 and is refused. The face list
    // keeps its size of one, and the same object is then used for the unknown record "x".
    PolyFacesAttribute one;
    EXPECT_EQ("Index 1 out of bounds [0:1]!", failureReading(one, "setAttr \".fc[0]\" f 1 0 f 1 1;"));
    EXPECT_EQ(1u, one.faces.size());
    EXPECT_EQ("Invalid MEL command: setAttr .fc[0] x", failureReading(one, "setAttr \".fc[0]\" x;"));
}

TEST(MayaAttribute, NURBS)
{
    // The numbers are degree, spans, form, rational flag, dimension, then a knot count with its
    // knots and a point count with its points. Here that is two knots, 0 and 1, and two points of
    // three coordinates. A curve that is not rational has no weights in the data, and the field
    // stays 0, not 1.
    auto curve = read<NURBSCurveAttribute>(ATTRIBUTE_NURBSCURVE,
                                           "setAttr \".cc\" -type \"nurbsCurve\" 1 1 0 no 3 2 0 1 2 0 0 0 1 2 3;");
    EXPECT_EQ(1, curve->degree);
    EXPECT_EQ(0, curve->form);
    EXPECT_FALSE(curve->rational);
    EXPECT_EQ((std::vector<float>{0, 1}), curve->knots);
    ASSERT_EQ(2u, curve->points.size());
    EXPECT_EQ(3.0f, curve->points[1].z);
    EXPECT_EQ(0.0f, curve->points[1].weight);

    // A rational curve takes four numbers per point, the last being the weight. The knot count of
    // 0 is valid and moves straight on to the point count.
    auto rational = read<NURBSCurveAttribute>(ATTRIBUTE_NURBSCURVE, "setAttr \".cc\" 3 1 2 yes 3 0 1 1 2 3 0.5;");
    EXPECT_TRUE(rational->rational);
    EXPECT_EQ(2, rational->form);
    ASSERT_EQ(1u, rational->points.size());
    EXPECT_EQ(0.5f, rational->points[0].weight);

    // A dimension of 2 ends the read quietly: the fields before it are set, the knots stay empty
    // and nothing is thrown.
    auto flat = read<NURBSCurveAttribute>(ATTRIBUTE_NURBSCURVE, "setAttr \".cc\" 3 1 0 no 2 2 0 1 1 0 0;");
    EXPECT_EQ(3, flat->degree) << "read before the dimension stops it";
    EXPECT_TRUE(flat->knots.empty());

    auto surface = read<NURBSSurfaceAttribute>(ATTRIBUTE_NURBSSURFACE, "setAttr \".cc\" 3 2 0 1 yes 1 2 3;");
    EXPECT_EQ(3, surface->degreeU);
    EXPECT_EQ(2, surface->degreeV);
    EXPECT_EQ(1, surface->formV);
    EXPECT_TRUE(surface->rational);
    EXPECT_TRUE(surface->knotsU.empty());
}

TEST(MayaAttribute, ReferenceEdits)
{
    // The group announces five edits. Types 0 and 1 are stepped over with their three and four
    // strings and are not stored, which leaves three. Stepping over the wrong number of strings
    // would put a string where the next type number is expected.
    auto edits = read<ReferenceEditsAttribute>(
        ATTRIBUTE_REFERENCEEDITS,
        "setAttr \".ed\" -type \"dataReferenceEdits\" \"rockRN\" \"rockRN\" 5 "
        "0 \"|a\" \"|b\" \"-s\" 1 \"|c\" \"x\" \"y\" \"z\" 2 \"|rock:pCube1\" \"translate\" \" -type double3 1 2 3\" "
        "5 4 \"rockRN\" \"|rock:pCube1.v\" \"|x.y\" \"\" 5 0 \"1\" \"2\" \"3\" \"4\" \"5\" \"6\" "
        "\"other\" 1 9;");
    ASSERT_EQ(2u, edits->edits.size());
    const auto& group = edits->edits[0];
    EXPECT_EQ("rockRN", group.name);
    ASSERT_EQ(3u, group.ops.size());
    EXPECT_EQ(2, group.ops[0].type);
    EXPECT_EQ((std::vector<std::string>{"|rock:pCube1", "translate", " -type double3 1 2 3"}), group.ops[0].arguments);
    // For type 5 the number after it decides how many strings follow: 5 4 takes four and 5 0 takes
    // six.
    EXPECT_EQ(4u, group.ops[1].arguments.size());
    EXPECT_EQ(6u, group.ops[2].arguments.size());
    EXPECT_EQ("other", edits->edits[1].name);
    // Type 9 is not a known edit, so its group is kept by name but stays empty.
    EXPECT_TRUE(edits->edits[1].ops.empty());

    // This special node name makes the whole statement count for nothing, even though the edit
    // after it is well formed.
    auto unknown = read<ReferenceEditsAttribute>(ATTRIBUTE_REFERENCEEDITS,
                                                 "setAttr \".ed\" \"_UNKNOWN_REF_NODE_\" \"g\" 1 2 \"a\" \"b\" \"c\";");
    EXPECT_TRUE(unknown->edits.empty());

    ReferenceEditsAttribute wrong;
    EXPECT_EQ("Requested string argument, but was number!",
              failureReading(wrong, "setAttr \".ed\" rn g 1 2 \"a\" 3 \"c\";"));
    EXPECT_EQ("Requested number argument, but was string!", failureReading(wrong, "setAttr \".ed\" rn g many;"));
}

TEST(MayaAttribute, ConnectionsAndTypedLookup)
{
    GenericTypedDataAttribute members;
    // This kind appends on every connect, whatever the index, and connectedNode follows the latest
    // call.
    members.connect(-1, "pCubeShape1", "iog");
    members.connect(3, "pSphereShape1", "iog");
    ASSERT_EQ(2u, members.connections.size());
    EXPECT_EQ("pSphereShape1", members.connectedNode);

    GenericMultiAttribute placeholders;
    // Here the index is the position: connecting 2 creates three entries, with 0 and 1 as blank
    // placeholders. A negative or huge index is ignored without an exception and without growing
    // the list.
    placeholders.connect(2, "pCube1", "t");
    placeholders.connect(-1, "ignored", "x");
    placeholders.connect(1 << 30, "refused", "x");
    ASSERT_EQ(3u, placeholders.connections.size());
    EXPECT_EQ("pCube1", placeholders.connections[2].node);
    EXPECT_EQ("", placeholders.connections[0].node);

    BoolAttribute visible;
    visible.name = "v";
    visible.value = true;
    DoubleAttribute focal;
    focal.name = "fl";
    focal.value[0] = 35;
    // The map holds plain pointers to the locals above, so they must outlive it.
    std::map<std::string, MayaAttribute*> attributes = {{"v", &visible}, {"fl", &focal}};
    EXPECT_TRUE(getAttributeValue<bool>(attributes, "v", false));
    EXPECT_DOUBLE_EQ(35.0, getAttributeValue<double>(attributes, "fl", 0.0));
    EXPECT_EQ(7, getAttributeValue<int>(attributes, "absent", 7));
    // The default only stands in for an absent attribute. One that is present with another type
    // throws, naming both types.
    EXPECT_EQ("Wrong attribute type for attribute 'v'. Expected double, but was bool!",
              failureOf([&] { getAttributeValue<double>(attributes, "v", 0.0); }));
    EXPECT_EQ("Wrong attribute type for attribute 'fl'. Expected string, but was double!",
              failureOf([&] { getAttributeValue<std::string>(attributes, "fl", ""); }));
}

} // namespace

} // namespace quarn::maya::test
