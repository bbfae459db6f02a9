#pragma once

#include <array>
#include <cstdint>

#include "quarn/objects/visual.h"

namespace quarn::objects {

// An axis-aligned box around the origin, its faces divided into segments,
// drawn as one strip or, with separateFaces, one strip per face row.
class Box : public Visual
{
public:
    enum Face { FACE_FRONT = 0, FACE_BACK, FACE_LEFT, FACE_RIGHT, FACE_TOP, FACE_BOTTOM, FACE_COUNT };

    Box();
    explicit Box(float size);
    Box(float size, std::uint32_t segments);
    Box(float width, float height, float depth);
    Box(float width, float height, float depth, std::uint32_t wSegm, std::uint32_t hSegm, std::uint32_t dSegm);
    Box(const Box& other);

    void updateMesh() override;
    bool classFlag() const override { return true; }
    Visual* clone() const override { return new Box(*this); }
    const quarn::scene::IntersectionList& intersect(const quarn::math::Ray& ray, Node* node) override;
    float calculateVolume() override { return m_width * m_height * m_depth; }

    float getWidth() const { return m_width; }
    void setWidth(float value);
    float getHeight() const { return m_height; }
    void setHeight(float value);
    float getDepth() const { return m_depth; }
    void setDepth(float value);
    // Zero segments are refused.
    void setSegments(std::uint32_t wSegm, std::uint32_t hSegm, std::uint32_t dSegm);
    std::uint32_t getWSegm() const { return m_wSegm; }
    std::uint32_t getHSegm() const { return m_hSegm; }
    std::uint32_t getDSegm() const { return m_dSegm; }
    bool getSeparateFaces() const { return m_separateFaces; }
    void setSeparateFaces(bool value);
    // The first sub-mesh of the face after the last rebuild; not owned.
    SubMesh* getFaceSubMesh(int face) const { return m_faceSubMeshes.at(face); }

private:
    float m_width = 1.0f;
    float m_height = 1.0f;
    float m_depth = 1.0f;
    std::uint32_t m_wSegm = 1;
    std::uint32_t m_hSegm = 1;
    std::uint32_t m_dSegm = 1;
    std::array<SubMesh*, FACE_COUNT> m_faceSubMeshes{};
    bool m_separateFaces = false;
};

} // namespace quarn::objects
