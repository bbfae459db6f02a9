/*
 * Keeps a score table in order and mirrors it as text nodes. setEntryCount makes the rows and one
 * line node per row; submit changes only the rows. Both end in refresh, which writes row i into
 * child i of the root, so the children must keep their order. Until setEntryCount has made rows,
 * submit ignores its score and getRank returns 0.
 */
#include "quarn/framework/highscore.h"

#include <algorithm>

#include "quarn/core/stringutils.h"
#include "quarn/graphics/display.h"
#include "quarn/scene/spritenode.h"
#include "quarn/visuals/text.h"

namespace quarn::framework {

using quarn::graphics::Font;

namespace {

// Widened character by character, as the names are plain 8-bit text.
std::u16string widenLine(const std::string& line)
{
    std::u16string wide;
    wide.reserve(line.size());
    for (char c : line)
        wide.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
    return wide;
}

} // namespace

HighScore::HighScore() : m_root(new quarn::objects::Node), m_font(new Font(*Font::courierFont())) {}

// Both objects write into the same line nodes, so the one refreshed last decides what is shown.
HighScore::HighScore(const HighScore& other)
    : ScriptEntity(other), m_entries(other.m_entries), m_root(other.m_root), m_font(other.m_font)
{
}

void HighScore::setEntryCount(int count)
{
    std::size_t rows = count < 0 ? 0 : static_cast<std::size_t>(count);
    if (rows == m_entries.size())
        return;
    // New rows join at the end with score 0, which keeps the order: rows start at 0 and are
    // replaced only by higher scores.
    m_entries.resize(rows);
    m_root->removeAllChildren();
    for (std::size_t i = 0; i < rows; ++i) {
        quarn::core::RefPtr<quarn::scene::SpriteNode> line = new quarn::scene::SpriteNode;
        quarn::core::RefPtr<quarn::visuals::Text> text = new quarn::visuals::Text;
        text->setFont(Font::courierFont());
        line->setVisual(text.get());
        m_root->addChild(line.get());
    }
    refresh();
}

void HighScore::submit(int score, const std::string& name)
{
    if (m_entries.empty() || m_entries.back().score >= score)
        return;
    // With scores 50, 30 and 10, a new 30 replaces the 10 and ends up third, the row getRank(30)
    // names beforehand.
    m_entries.back() = Entry{score, name};
    // Stable, so the new row stays below the rows of an equal score.
    std::stable_sort(m_entries.begin(), m_entries.end(),
                     [](const Entry& a, const Entry& b) { return a.score > b.score; });
    refresh();
}

int HighScore::getRank(int score) const
{
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].score < score)
            return static_cast<int>(i) + 1;
    return 0;
}

void HighScore::loadFont(const std::string& fileName)
{
    m_font = Font::loadFromFile(fileName, 32);
    refresh();
}

void HighScore::refresh()
{
    const quarn::graphics::Viewport& viewport = quarn::graphics::Display::instance().getViewport();
    float scaleX = 2.0f / static_cast<float>(viewport.width);
    float scaleY = 2.0f / static_cast<float>(viewport.height);
    // A viewport height of 600 and a font size of 32 give a step of about 0.117.
    float step = scaleY * static_cast<float>(m_font->getSize()) * 1.1f;
    // The best row stands at the origin and each further row one line higher.
    float y = 0.0f;
    const auto& lines = m_root->getChildren();
    auto line = lines.begin();
    // Stops at the shorter list, since a copy sharing the root may hold another number of rows.
    for (auto entry = m_entries.begin(); entry != m_entries.end() && line != lines.end(); ++entry, ++line) {
        quarn::objects::Node* node = line->get();
        if (auto* text = dynamic_cast<quarn::visuals::Text*>(node->getVisual())) {
            text->setText(widenLine(entry->name + " " + quarn::core::intToString(entry->score)));
            text->setFont(m_font.get());
        }
        node->setScaleXYZ(scaleX, scaleY, 1.0f);
        node->setTranslationXYZ(0.0f, y, 0.0f);
        y += step;
    }
}

} // namespace quarn::framework
