/*
 * Decodes the values of NURBS curve and surface attributes from a command's arguments. Argument 0
 * holds the attribute's name, so values start at 1. The curve reader walks a running index through
 * knots and then points, while the surface reader takes five fixed positions.
 */
#include "quarn/modules/maya/attributes/nurbsattributes.h"

#include "quarn/core/logger.h"
#include "quarn/modules/maya/attributes/numberconversion.h"
#include "quarn/modules/maya/melcommand.h"

namespace quarn::maya {

void NURBSCurveAttribute::setValue(const MELCommand& command)
{
    degree = toInt(command.getNumberArgument(1));
    form = toInt(command.getNumberArgument(3));
    rational = command.getStringArgument(4) == "yes";
    int dimension = toInt(command.getNumberArgument(5));
    // By now the degree, form and rational flag have been replaced; knots and points keep their
    // earlier contents.
    if (dimension != 3) {
        QUARN_LOG(LOG_WARNING) << "Invalid NURBS dimension (" << dimension << ")!" << std::endl;
        return;
    }
    // Counts are trusted no further than the values present: the lists grow
    // one read value at a time.
    std::size_t argument = 6;
    std::int64_t knotCount = toInt64(command.getNumberArgument(argument++));
    std::vector<float> readKnots;
    for (std::int64_t i = 0; i < knotCount; ++i)
        readKnots.push_back(convertNumber<float>(command.getNumberArgument(argument++)));
    // Moved in only once complete, so a throw while reading knots leaves the old list in place.
    knots = std::move(readKnots);

    // The point count sits right after the knots: with 4 knots in arguments 7 to 10 it is argument
    // 11.
    std::int64_t pointCount = toInt64(command.getNumberArgument(argument++));
    std::vector<Point> readPoints;
    for (std::int64_t i = 0; i < pointCount; ++i) {
        Point point;
        point.x = convertNumber<float>(command.getNumberArgument(argument++));
        point.y = convertNumber<float>(command.getNumberArgument(argument++));
        point.z = convertNumber<float>(command.getNumberArgument(argument++));
        // A rational point takes four arguments and any other three, so two points take 8 or 6.
        if (rational)
            point.weight = convertNumber<float>(command.getNumberArgument(argument++));
        readPoints.push_back(point);
    }
    points = std::move(readPoints);
}

void NURBSSurfaceAttribute::setValue(const MELCommand& command)
{
    degreeU = toInt(command.getNumberArgument(1));
    degreeV = toInt(command.getNumberArgument(2));
    formU = toInt(command.getNumberArgument(3));
    formV = toInt(command.getNumberArgument(4));
    rational = command.getStringArgument(5) == "yes";
}

} // namespace quarn::maya
