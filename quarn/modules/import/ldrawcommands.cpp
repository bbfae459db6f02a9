/*
 * Turns parsed LDraw commands into triangles, lines and colour shaders by running them against an
 * LDrawContext. A file reference runs the named file in a child context that has its own matrix
 * and colour but writes to the same face and edge collections, which are keyed by colour code.
 * Certification commands set the winding of their context, and the faces executed after them read
 * it, so commands have to run in file order. Inversion is held by the importer and so reaches
 * across nested files. The dump methods print a command's stored fields for inspection.
 */
#include "quarn/modules/import/ldrawcommands.h"

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <utility>

#include "quarn/core/refptr.h"
#include "quarn/graphics/alphablendstate.h"
#include "quarn/graphics/cullstate.h"
#include "quarn/graphics/depthbufferstate.h"
#include "quarn/graphics/fillstate.h"
#include "quarn/graphics/materialstate.h"
#include "quarn/graphics/shader.h"
#include "quarn/modules/import/ldrawimporter.h"

namespace quarn::import {

using quarn::math::Vector;

namespace {

// The text after the first occurrence of the keyword, or none.
bool textAfter(const std::string& text, const char* keyword, std::istringstream& in)
{
    // A plain substring search: the keyword also matches inside a longer word, and the first match
    // counts.
    const std::size_t found = text.find(keyword);
    if (found == std::string::npos)
        return false;
    in.str(text.substr(found + std::char_traits<char>::length(keyword)));
    return true;
}

float numberAfter(const std::string& text, const char* keyword)
{
    std::istringstream in;
    float number = 0.0f;
    // A missing keyword, text that is no number and a non-finite value all give 0, so a caller
    // that must tell "absent" from "zero" has to look for the keyword itself.
    if (!textAfter(text, keyword, in) || !(in >> number) || !std::isfinite(number))
        return 0.0f;
    return number;
}

std::string wordAfter(const std::string& text, const char* keyword)
{
    std::istringstream in;
    std::string word;
    if (textAfter(text, keyword, in))
        in >> word;
    return word;
}

// Truncated towards zero and held within 16 bits.
std::uint16_t shortAfter(const std::string& text, const char* keyword)
{
    const float number = numberAfter(text, keyword);
    // The range is tested before the cast because converting an out-of-range float to an integer
    // is undefined. 127.9 gives 127, 70000 gives 65535 and -3 gives 0.
    if (number <= 0.0f)
        return 0;
    return number >= 65535.0f ? 65535 : static_cast<std::uint16_t>(number);
}

// "#RRGGBB": the character before the digits is ignored.
quarn::graphics::Color hexColor(const std::string& text, float alpha)
{
    // At most eight digits are parsed and only the low 24 bits are used. "#FF8000" gives 1.0,
    // 0.502 and 0; text without hex digits gives black.
    const std::string digits = text.size() > 1 ? text.substr(1, 8) : std::string();
    char* end = nullptr;
    const unsigned long value = std::strtoul(digits.c_str(), &end, 16);
    return quarn::graphics::Color(((value >> 16) & 0xFF) / 255.0f, ((value >> 8) & 0xFF) / 255.0f,
                                  (value & 0xFF) / 255.0f, alpha);
}

// Splits one colour into a diffuse and a weaker ambient part: a channel of 1.0 becomes 0.85 and
// 0.35. Alpha is passed on unscaled in both.
void setLitColor(quarn::graphics::Shader& shader, const quarn::graphics::Color& color)
{
    quarn::graphics::MaterialState* material = shader.getOrCreateMaterialState();
    material->setDiffuse(quarn::graphics::Color(0.85f * color.r, 0.85f * color.g, 0.85f * color.b, color.a));
    material->setAmbient(quarn::graphics::Color(0.35f * color.r, 0.35f * color.g, 0.35f * color.b, color.a));
}

// Treats the input as a point whatever its w, so that translation applies, and sets w back to 1
// without dividing by it.
Vector transformed(const quarn::math::Matrix& matrix, const Vector& point)
{
    Vector result = matrix.multiply44(Vector(point.x, point.y, point.z, 1.0f));
    result.w = 1.0f;
    return result;
}

// Keeps positions and normals the same length, one normal per corner. The shared normal makes the
// triangle flat shaded; the caller must pass one that fits the corner order.
void appendTriangle(LDrawGeometry& geometry, const Vector& a, const Vector& b, const Vector& c, const Vector& normal)
{
    for (const Vector* point : {&a, &b, &c}) {
        geometry.positions.push_back(*point);
        geometry.normals.push_back(normal);
    }
}

} // namespace

// ---- execute ----

void LDrawCommand::execute(LDrawContext&) {}

// The parent test comes first, so below an uncertified file INVERTNEXT is ignored as well as the
// certifications. Keywords not named here have no effect.
void LDrawMetaCommand::execute(LDrawContext& context)
{
    // A file referenced from an uncertified one stays uncertified.
    if (context.parent && context.parent->winding == LDrawContext::WINDING_NONE)
        return;
    // The flag records that this context owes the importer a second toggle, which its next file
    // reference pays after running.
    if (m_keyword == "INVERTNEXT") {
        context.importer->toggleInvert();
        context.invertNextPending = true;
        return;
    }
    // Counter-clockwise faces are the engine's front faces, so CCW files keep
    // their order and CW files are reversed; an inversion or a mirroring
    // matrix swaps that, and both together cancel.
    int plain;
    int flipped;
    if (m_keyword == "CERTIFY_CW") {
        plain = LDrawContext::WINDING_REVERSED;
        flipped = LDrawContext::WINDING_AS_WRITTEN;
    } else if (m_keyword == "CERTIFY_CCW") {
        plain = LDrawContext::WINDING_AS_WRITTEN;
        flipped = LDrawContext::WINDING_REVERSED;
    } else {
        return;
    }
    // The matrix is the accumulated one, so two nested mirrorings cancel. For CERTIFY_CCW without
    // inversion, a positive determinant gives false == false and keeps the order, while a negative
    // one gives false == true and reverses it. The result is stored, so a later INVERTNEXT in this
    // file does not change its own faces.
    const bool mirrored = context.matrix.determinant() < 0.0f;
    context.winding = context.importer->isInverted() == mirrored ? plain : flipped;
}

// Builds two shaders for one colour code, one for faces and one for edge lines, and registers them
// together with the importer.
void LDrawColorMetaCommand::execute(LDrawContext& context)
{
    const float a = (alpha & 0xFF) / 255.0f;
    const quarn::graphics::Color color = hexColor(value, a);
    quarn::core::RefPtr<quarn::graphics::Shader> main(new quarn::graphics::Shader);
    setLitColor(*main, color);
    // Anything below 255 is see-through: 128 gives an alpha of about 0.5. Culling is off because
    // the back faces can then be seen through the front ones.
    if (alpha < 255) {
        quarn::graphics::AlphaBlendState* blend = main->getOrCreateAlphaBlendState();
        blend->setSourceFactor(quarn::graphics::AlphaBlendState::BLEND_SRC_ALPHA);
        blend->setDestinationFactor(quarn::graphics::AlphaBlendState::BLEND_INV_SRC_ALPHA);
        blend->setEnabled(true);
        main->getOrCreateDepthBufferState()->setPolygonOffset(0.1f);
        main->getOrCreateCullState()->setMode(quarn::graphics::CullState::CULL_NONE);
    }
    if (luminance > 0) {
        // Scales luminance so that 15 emits the full colour and 5 a third of it. The glow uses the
        // colour as given, not the dimmed diffuse part.
        const float glow = luminance / 15.0f;
        main->getOrCreateMaterialState()->setEmission(
            quarn::graphics::Color(color.r * glow, color.g * glow, color.b * glow, a));
    }
    quarn::core::RefPtr<quarn::graphics::Shader> edgeShader(new quarn::graphics::Shader);
    setLitColor(*edgeShader, hexColor(edge, a));
    edgeShader->getOrCreateFillState()->setLineWidth(2.0f);
    // Lines are drawn over the faces they border.
    edgeShader->getOrCreateDepthBufferState()->setPolygonOffset(50000.0f);
    context.importer->defineColor(static_cast<std::int32_t>(code), main.get(), edgeShader.get());
}

// Fields whose keyword is absent keep the values they had. The find tests before ALPHA and
// LUMINANCE matter for this: shortAfter returns 0 for a missing keyword, which would make an
// opaque colour fully transparent.
void LDrawColorMetaCommand::parseExtension()
{
    if (extension.find("ALPHA") != std::string::npos)
        alpha = shortAfter(extension, "ALPHA");
    if (extension.find("LUMINANCE") != std::string::npos)
        luminance = shortAfter(extension, "LUMINANCE");
    // With several kinds present, the last in this list wins, whatever their order in the text.
    // GLITTER and then SPECKLE override it below.
    for (const char* kind : {"PEARLESCENT", "CHROME", "METAL", "RUBBER"})
        if (extension.find(kind) != std::string::npos)
            material = kind;
    if (extension.find("GLITTER") != std::string::npos) {
        material = "GLITTER";
        // The last two values depend on the material: VFRACTION and SIZE here, MINSIZE and MAXSIZE
        // for SPECKLE. FRACTION is also the tail of VFRACTION, and the first match counts, so it
        // has to come first in the text.
        extra = ExtraParameters{wordAfter(extension, "VALUE"), numberAfter(extension, "FRACTION"),
                                numberAfter(extension, "VFRACTION"), numberAfter(extension, "SIZE")};
    }
    if (extension.find("SPECKLE") != std::string::npos) {
        material = "SPECKLE";
        extra = ExtraParameters{wordAfter(extension, "VALUE"), numberAfter(extension, "FRACTION"),
                                numberAfter(extension, "MINSIZE"), numberAfter(extension, "MAXSIZE")};
    }
}

// Code 16 means "inherit". References store the resolved colour in the child context, so one
// lookup is enough at any depth: under a reference with colour 4, a triangle with 16 gets 4, even
// through further references with 16.
std::int32_t LDrawGeometryCommand::effectiveColor(const LDrawContext& context) const
{
    return color == 16 ? context.color : color;
}

// The child context lives on the stack and points back to the caller's, so both are valid only
// while executeReference runs. The parent's winding is not copied; the child's commands consult it
// through the parent pointer.
void LDrawReferencedFileCommand::execute(LDrawContext& context)
{
    LDrawContext sub;
    sub.importer = context.importer;
    sub.node = context.node;
    sub.matrix = context.matrix * matrix;
    sub.color = effectiveColor(context);
    sub.faces = context.faces;
    sub.edges = context.edges;
    sub.parent = &context;
    context.importer->executeReference(fileName, sub);
    // Undone only after the file has run, since its certification reads the inversion state. This
    // limits INVERTNEXT to a single reference.
    if (context.invertNextPending) {
        context.importer->toggleInvert();
        context.invertNextPending = false;
    }
}

void LDrawLineCommand::execute(LDrawContext& context)
{
    if (vertices.size() < 2)
        return;
    // The count equals the number of positions appended below; the face commands follow the same
    // rule. Lines add no normals and ignore winding.
    context.importer->gather(2);
    LDrawGeometry& geometry = (*context.edges)[effectiveColor(context)];
    geometry.positions.push_back(transformed(context.matrix, vertices[0]));
    geometry.positions.push_back(transformed(context.matrix, vertices[1]));
}

void LDrawTriangleCommand::execute(LDrawContext& context)
{
    if (vertices.size() < 3)
        return;
    const Vector p0 = transformed(context.matrix, vertices[0]);
    const Vector p1 = transformed(context.matrix, vertices[1]);
    const Vector p2 = transformed(context.matrix, vertices[2]);
    // Computed from the transformed corners in their written order: (0,0,0), (1,0,0), (0,1,0)
    // gives +z. A mirroring matrix turns this normal around, and the reversed winding then selects
    // the flipped one.
    Vector normal = (p1 - p0).cross(p2 - p0);
    // The test below is written as a negation so that a NaN length is rejected too.
    const float length = normal.length();
    // A degenerate triangle has no direction to face and draws nothing.
    if (!(length > 0.0f) || !std::isfinite(length))
        return;
    normal = Vector(normal.x / length, normal.y / length, normal.z / length, 1.0f);
    const Vector flipped(-normal.x, -normal.y, -normal.z, 1.0f);
    // Without certification the front side is unknown, so both conditions below hold and the
    // triangle is added once per side, giving 6 corners instead of 3.
    context.importer->gather(context.winding == LDrawContext::WINDING_NONE ? 6 : 3);
    LDrawGeometry& geometry = (*context.faces)[effectiveColor(context)];
    if (context.winding != LDrawContext::WINDING_REVERSED)
        appendTriangle(geometry, p0, p1, p2, normal);
    if (context.winding != LDrawContext::WINDING_AS_WRITTEN)
        appendTriangle(geometry, p0, p2, p1, flipped);
}

// Reorders corners so that the outline does not cross itself. Seen from corner 0, the diagonal to
// corner 2 must lie between the edges to 1 and 3, so the angle between those edges has to be the
// largest. The change is made in the stored vertices, and running it again leaves a repaired order
// alone.
void LDrawQuadrilateralCommand::fixQuadrilateralOrder()
{
    if (vertices.size() < 4)
        return;
    // Two rounds at most: a swap makes the first test false.
    for (int round = 0; round < 2; ++round) {
        const Vector e1 = vertices[1] - vertices[0];
        const Vector e2 = vertices[2] - vertices[0];
        const Vector e3 = vertices[3] - vertices[0];
        // An edge without length has no angle to compare, so such corners stay as written.
        if (!(e1.length() > 0.0f && e2.length() > 0.0f && e3.length() > 0.0f))
            return;
        // For (0,0), (1,1), (1,0), (0,1) the angles are 45 and 90 degrees, so corners 1 and 2 swap
        // and the square is in order. The second round then finds nothing to change.
        if (e1.angle(e3) < e2.angle(e3)) {
            std::swap(vertices[1], vertices[2]);
            continue;
        }
        // For (0,0), (1,0), (0,1), (1,1) the first test compares 45 with 45 and fails; here 45 is
        // below 90, so corners 2 and 3 swap.
        if (e1.angle(e3) < e1.angle(e2))
            std::swap(vertices[2], vertices[3]);
        return;
    }
}

void LDrawQuadrilateralCommand::execute(LDrawContext& context)
{
    if (vertices.size() < 4)
        return;
    // Must come before the corners are transformed, since the normal and the split below rely on
    // the outline order.
    fixQuadrilateralOrder();
    const Vector q0 = transformed(context.matrix, vertices[0]);
    const Vector q1 = transformed(context.matrix, vertices[1]);
    const Vector q2 = transformed(context.matrix, vertices[2]);
    const Vector q3 = transformed(context.matrix, vertices[3]);
    // One normal, taken at corner 0, serves both triangles. If corners 0, 1 and 3 lie on one line
    // it has no length, and the whole quadrilateral is skipped.
    Vector normal = (q1 - q0).cross(q3 - q0);
    const float length = normal.length();
    if (!(length > 0.0f) || !std::isfinite(length))
        return;
    normal = Vector(normal.x / length, normal.y / length, normal.z / length, 1.0f);
    const Vector flipped(-normal.x, -normal.y, -normal.z, 1.0f);
    context.importer->gather(context.winding == LDrawContext::WINDING_NONE ? 12 : 6);
    LDrawGeometry& geometry = (*context.faces)[effectiveColor(context)];
    if (context.winding != LDrawContext::WINDING_REVERSED) {
        // Split along the diagonal from 0 to 2. The reversed pair below uses the same diagonal
        // with the last two corners of each triangle exchanged.
        appendTriangle(geometry, q0, q1, q2, normal);
        appendTriangle(geometry, q0, q2, q3, normal);
    }
    if (context.winding != LDrawContext::WINDING_AS_WRITTEN) {
        appendTriangle(geometry, q0, q2, q1, flipped);
        appendTriangle(geometry, q0, q3, q2, flipped);
    }
}

// ---- dump ----

void LDrawCommand::dump(std::ostream& out) const { out << " executable: " << (m_executable ? 1 : 0) << "\n"; }

// Derived dumps print their own part first and then call the base, so the output runs from the
// specific to the general and ends with the executable flag.
void LDrawMetaCommand::dump(std::ostream& out) const
{
    out << " MetaCommand: " << m_keyword << "\n";
    LDrawCommand::dump(out);
}

void LDrawCommentMetaCommand::dump(std::ostream& out) const
{
    out << "LDrawCommentMetaCommand: \n";
    out << " comment: " << m_comment << "\n";
    LDrawMetaCommand::dump(out);
}

void LDrawColorMetaCommand::dump(std::ostream& out) const
{
    out << "LDrawColorMetaCommand: \n";
    out << " Name: " << name << "\n";
    out << " ColorCode: " << code << "\n";
    out << " Value: " << value << "\n";
    out << " Edge: " << edge << "\n";
    out << " Alpha: " << alpha << "\n";
    out << " Luminance: " << luminance << "\n";
    out << " Extension: " << extension << "\n";
    out << " Material: " << material << "\n";
    out << " ExtraParameter: ";
    // Set by parseExtension only for GLITTER and SPECKLE; other materials print NULL.
    if (extra) {
        out << "\n";
        out << "  Value: " << extra->value << "\n";
        out << "  Fraction: " << extra->fraction << "\n";
        out << "  Extra1: " << extra->extra1 << "\n";
        out << "  Extra2: " << extra->extra2 << "\n";
    } else {
        out << "NULL\n";
    }
    LDrawMetaCommand::dump(out);
}

// Prints stored values: code 16 is not resolved, and vertices are in the file's own coordinates.
void LDrawGeometryCommand::dump(std::ostream& out) const
{
    out << " ColorCode: " << color << "\n";
    for (std::size_t i = 0; i < vertices.size(); ++i)
        out << " vertex[" << i << "] = " << vertices[i].x << ", " << vertices[i].y << ", " << vertices[i].z << "\n";
    LDrawCommand::dump(out);
}

void LDrawReferencedFileCommand::dump(std::ostream& out) const
{
    out << "LDrawReferencedFileCommand: \n";
    out << " transformationMatrix:\n";
    // This is the reference's own matrix, not the one accumulated from enclosing files.
    out << matrix;
    out << " Filename: " << fileName << "\n";
    LDrawGeometryCommand::dump(out);
}

void LDrawLineCommand::dump(std::ostream& out) const
{
    out << "LDrawLineCommand: \n";
    LDrawGeometryCommand::dump(out);
}

void LDrawTriangleCommand::dump(std::ostream& out) const
{
    out << "LDrawTriangleCommand: \n";
    LDrawGeometryCommand::dump(out);
}

void LDrawQuadrilateralCommand::dump(std::ostream& out) const
{
    // Once the command has been executed, the vertices appear in their repaired order, which may
    // differ from the source text.
    out << "LDrawQuadrilateralCommand: \n";
    LDrawGeometryCommand::dump(out);
}

void LDrawOptionalLineCommand::dump(std::ostream& out) const
{
    out << "LDrawOptionalLineCommand: \n";
    LDrawGeometryCommand::dump(out);
}

} // namespace quarn::import
