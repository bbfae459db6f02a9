#pragma once

#include <string>
#include <vector>

#include "quarn/framework/scriptentity.h"
#include "quarn/graphics/font.h"
#include "quarn/objects/node.h"

namespace quarn::framework {

// A fixed number of rows of score and name, kept sorted from the best down
// and shown as one text line per row under a node of its own.
class HighScore : public ScriptEntity
{
public:
    struct Entry
    {
        int score = 0;
        std::string name = "nobody";
    };

    HighScore();
    // Copies the rows; shares the root node and the font.
    HighScore(const HighScore& other);

    HighScore* clone() const override { return new HighScore(*this); }

    void loadFont(const std::string& fileName);
    // Takes the lowest row when the score beats it; equal scores stay above.
    void submit(int score, const std::string& name);
    // The 1-based row the score would take; 0 when it would take none.
    int getRank(int score) const;

    int getEntryCount() const { return static_cast<int>(m_entries.size()); }
    // A negative count is taken as 0.
    void setEntryCount(int count);

    const std::vector<Entry>& getEntries() const { return m_entries; }
    quarn::objects::Node* getRoot() const { return m_root.get(); }
    quarn::graphics::Font* getFont() const { return m_font.get(); }

private:
    void refresh();

    std::vector<Entry> m_entries;
    quarn::objects::NodeRefPtr m_root;
    quarn::core::RefPtr<quarn::graphics::Font> m_font;
};

using HighScoreRefPtr = quarn::core::RefPtr<HighScore>;

} // namespace quarn::framework
