/*
 * Supplies the scene texts and the fixture for tests that read whole Maya scenes. A test hands a
 * text to read, or to readAndConvert, which also turns the Maya nodes into engine nodes under
 * root; converted then finds the record of one Maya node by name. Context, conversion and root
 * belong to the fixture and last for one test.
 */
#pragma once

#include <sstream>
#include <string>

#include "quarn/modules/maya/mayaconversion.h"
#include "quarn/modules/maya/mayaimportcontext.h"
#include "tests/quarn/modules/maya/mayatesting.h"
#include "tests/quarn/visuals/meshfixture.h"
#include "tests/support/logcapture.h"

namespace quarn::maya::test {

using quarn::test::LogCapture;

inline const char* const HEADER = "//Maya ASCII 2008 scene\n";

// A unit cube centred on the origin as Maya writes one: 8 vertices, 12
// edges of the given smooth flag, 6 quads wound counter-clockwise.
inline std::string cubeShape(const std::string& name, const std::string& parent, int smooth,
                             const std::string& positions = "-0.5 -0.5 0.5 0.5 -0.5 0.5 -0.5 0.5 0.5 0.5 0.5 0.5 "
                                                            "-0.5 0.5 -0.5 0.5 0.5 -0.5 -0.5 -0.5 -0.5 0.5 -0.5 -0.5")
{
    const std::string s = std::to_string(smooth);
    std::string edges;
    const int pairs[12][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3}, {2, 4}, {3, 5}, {4, 6}, {5, 7}, {6, 0}, {7, 1}};
    for (const auto& p : pairs)
        edges += " " + std::to_string(p[0]) + " " + std::to_string(p[1]) + " " + s;
    // An edge e walked backwards is written as -(e + 1). The first face, 0 5 -2 -5, takes edges 0
    // and 5 forwards and then 1 and 4 backwards, which visits the vertices 0, 1, 3, 2.
    return "createNode mesh -n \"" + name + "\" -p \"" + parent + "\";\n"
           "setAttr -s 8 \".vt[0:7]\" " + positions + ";\n"
           "setAttr -s 12 \".ed[0:11]\"" + edges + ";\n"
           "setAttr -s 6 \".fc[0:5]\" -type \"polyFaces\" f 4 0 5 -2 -5 f 4 1 7 -3 -7 f 4 2 9 -4 -9 "
           "f 4 3 11 -1 -11 f 4 -12 -10 -8 -6 f 4 10 4 6 8;\n";
}

// The display with buffers in memory, and scenes read from texts.
class MayaSceneTest : public quarn::visuals::test::MeshFixture
{
protected:
    // Engine objects go before the display that made their buffers.
    void TearDown() override
    {
        // The records hold references to scene nodes too, so letting go of root alone could keep
        // some of them alive.
        conversion.converted.clear();
        root = nullptr;
        MeshFixture::TearDown();
    }

    void read(const std::string& text)
    {
        std::istringstream stream(HEADER + text);
        ASSERT_TRUE(context.interpretStream(stream));
    }
    void readAndConvert(const std::string& text)
    {
        read(text);
        context.convertMayaNodes(*root, conversion);
    }
    ConvertedNode* converted(const std::string& name)
    {
        // Empty records are skipped, the first match wins, and an unknown name gives null.
        for (const auto& record : conversion.converted)
            if (record && record->mayaNode->name == name)
                return record.get();
        return nullptr;
    }

    MayaImportContext context;
    MayaConversion conversion;
    quarn::objects::NodeRefPtr root = new quarn::objects::Node;
};

} // namespace quarn::maya::test
