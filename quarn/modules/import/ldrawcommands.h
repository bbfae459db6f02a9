#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "quarn/math/matrix.h"
#include "quarn/math/vector.h"

namespace quarn::import {

struct LDrawContext;

// One parsed LDraw line. Points are stored as (-x, -y, z, 1), which turns the
// format's Y-down frame into the engine's Y-up one.
class LDrawCommand
{
public:
    explicit LDrawCommand(bool executable = true) : m_executable(executable) {}
    virtual ~LDrawCommand() = default;
    LDrawCommand(const LDrawCommand&) = delete;
    LDrawCommand& operator=(const LDrawCommand&) = delete;

    virtual void execute(LDrawContext& context);
    virtual void dump(std::ostream& out) const;

    bool isExecutable() const { return m_executable; }
    void setExecutable(bool executable) { m_executable = executable; }

private:
    bool m_executable;
};

// A type-0 line with a keyword; only the back-face culling keywords act.
class LDrawMetaCommand : public LDrawCommand
{
public:
    explicit LDrawMetaCommand(const std::string& keyword, bool executable = true)
        : LDrawCommand(executable), m_keyword(keyword)
    {
    }

    void execute(LDrawContext& context) override;
    void dump(std::ostream& out) const override;

    const std::string& getKeyword() const { return m_keyword; }

private:
    std::string m_keyword;
};

class LDrawCommentMetaCommand : public LDrawMetaCommand
{
public:
    LDrawCommentMetaCommand(const std::string& keyword, const std::string& comment)
        : LDrawMetaCommand(keyword, false), m_comment(comment)
    {
    }

    void dump(std::ostream& out) const override;

    const std::string& getComment() const { return m_comment; }

private:
    std::string m_comment;
};

// A "!COLOUR" definition.
class LDrawColorMetaCommand : public LDrawMetaCommand
{
public:
    // The further settings of the GLITTER and SPECKLE materials.
    struct ExtraParameters
    {
        std::string value;
        float fraction = 0.0f;
        float extra1 = 0.0f;
        float extra2 = 0.0f;
    };

    LDrawColorMetaCommand() : LDrawMetaCommand("!COLOUR") {}

    void execute(LDrawContext& context) override;
    void dump(std::ostream& out) const override;

    // Reads the material keywords and their numbers from the extension text.
    void parseExtension();

    std::string name;
    std::uint32_t code = 0xFFFFFFFFu;
    std::string value;
    std::string edge;
    std::uint16_t alpha = 255;
    std::uint16_t luminance = 0;
    std::string extension;
    std::string material = "NORMAL";
    std::optional<ExtraParameters> extra;
};

// A command with a colour and points.
class LDrawGeometryCommand : public LDrawCommand
{
public:
    void dump(std::ostream& out) const override;

    std::int32_t color = 0;
    std::vector<quarn::math::Vector> vertices;

protected:
    // The command's colour, or the context's when it is the inheriting 16.
    std::int32_t effectiveColor(const LDrawContext& context) const;
};

// A type-1 line: another file placed by a matrix.
class LDrawReferencedFileCommand : public LDrawGeometryCommand
{
public:
    void execute(LDrawContext& context) override;
    void dump(std::ostream& out) const override;

    quarn::math::Matrix matrix;
    std::string fileName;
};

class LDrawLineCommand : public LDrawGeometryCommand
{
public:
    void execute(LDrawContext& context) override;
    void dump(std::ostream& out) const override;
};

class LDrawTriangleCommand : public LDrawGeometryCommand
{
public:
    void execute(LDrawContext& context) override;
    void dump(std::ostream& out) const override;
};

class LDrawQuadrilateralCommand : public LDrawGeometryCommand
{
public:
    void execute(LDrawContext& context) override;
    void dump(std::ostream& out) const override;

    // Reorders the stored points so that the third lies opposite the first,
    // for quadrilaterals written in a crossed order.
    void fixQuadrilateralOrder();
};

// Type 5: optional lines are not drawn.
class LDrawOptionalLineCommand : public LDrawGeometryCommand
{
public:
    void dump(std::ostream& out) const override;
};

// A parsed file: its name (empty for the imported stream itself) and its
// commands in file order.
struct LDrawFile
{
    std::string name;
    std::vector<std::unique_ptr<LDrawCommand>> commands;
};

} // namespace quarn::import
