#pragma once

#include "quarn/ai/fuzzy/term.h"
#include "quarn/core/refptr.h"
#include "quarn/objects/visual.h"

namespace quarn::ai::fuzzy {

// A debugging chart of one term over the node's x and y axes: a grey panel
// of height 1 across the term's range, a translucent red band under each
// segment and a thin blue bar at the divider. Rebuilt after every update.
class FuzzyChart : public quarn::objects::Visual
{
public:
    explicit FuzzyChart(Term* term);
    FuzzyChart(const FuzzyChart& other) = default;

    void updateMesh() override;
    void updateVertices() override { updateMesh(); }
    bool classFlag() const override { return false; }
    Visual* clone() const override { return new FuzzyChart(*this); }
    // Marks the geometry for a rebuild; the chart's controllers and material
    // are not updated.
    void update(double time, double deltaTime) override;

    Term* term() const { return m_term.get(); }
    void setTerm(Term* term);
    double divider() const { return m_divider; }
    void setDivider(double divider) { m_divider = divider; }

private:
    void setRenderStates();

    TermPtr m_term;
    double m_divider = 0.0;
};

using FuzzyChartRefPtr = quarn::core::RefPtr<FuzzyChart>;

} // namespace quarn::ai::fuzzy
