#pragma once

#include "quarn/graphics/material.h"

namespace quarn::visuals {

// The short assembly programs of the statistics visuals: a vertex program
// transforming by the model-view-projection matrix and a trivial fragment
// program. The Direct3D texts are only taken on a Direct3D display.
namespace statprograms {

extern const char* const D3D_VERTEX;
extern const char* const D3D_FRAGMENT;
extern const char* const BAR_VERTEX;
extern const char* const BAR_FRAGMENT;
extern const char* const GRAPH_VERTEX;
extern const char* const GRAPH_FRAGMENT;

} // namespace statprograms

// Vertex colours, blended over what is drawn, without depth test.
class StatBarMaterial : public quarn::graphics::Material
{
public:
    StatBarMaterial* clone() override { return new StatBarMaterial(*this); }
    quarn::graphics::Shader* createShader(quarn::graphics::Display& display) override;
    void buildShader(quarn::graphics::Shader&) override {}
};

// One colour, white with the graph's alpha, for the whole graph.
class StatGraphMaterial : public quarn::graphics::Material
{
public:
    StatGraphMaterial* clone() override { return new StatGraphMaterial(*this); }
    quarn::graphics::Shader* createShader(quarn::graphics::Display& display) override;
    void buildShader(quarn::graphics::Shader& shader) override;

    float getAlpha() const { return m_alpha; }
    // Marks the material for rebuild when the value changes.
    void setAlpha(float alpha);

private:
    float m_alpha = 1.0f;
};

} // namespace quarn::visuals
