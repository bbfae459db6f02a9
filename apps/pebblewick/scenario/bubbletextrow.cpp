/*
 * Turns one line of marked-up text into fragments laid side by side. parse() walks the string
 * once, gathering plain characters into a run; a marker first flushes that run as a text fragment,
 * then changes the size or colour stack or appends a picture, sound or control name. layout()
 * afterwards places the fragments and measures the row. Both run in the constructor, so a row is
 * complete once built.
 */
#include "apps/pebblewick/scenario/bubbletextrow.h"

#include <algorithm>

#include "apps/pebblewick/scenario/imagefragment.h"
#include "apps/pebblewick/scenario/scenario.h"
#include "apps/pebblewick/scenario/scenariolevel.h"
#include "apps/pebblewick/scenario/soundfragment.h"
#include "apps/pebblewick/scenario/textfragment.h"

namespace quarn::pebblewick {

namespace {

// Indexed by MAX_ASTERISKS less the number of asterisks, so the largest size comes first: "****"
// gives 100 and "*" gives 20.
constexpr int FONT_SIZES[] = {100, 36, 29, 20};
// "****" is the largest size; more asterisks in a row say no more.
constexpr int MAX_ASTERISKS = 4;

// Keys and names are plain ASCII; any other character, a zero included, becomes '?', which keeps
// the length unchanged.
std::string narrow(const std::wstring& text)
{
    std::string result;
    result.reserve(text.size());
    for (wchar_t c : text)
        result += c > 0 && c < 128 ? static_cast<char>(c) : '?';
    return result;
}

} // namespace

int BubbleTextRow::fontSize(int sizeIndex)
{
    return FONT_SIZES[std::clamp(sizeIndex, 0, 3)];
}

BubbleTextRow::BubbleTextRow(const std::wstring& text) : BubbleTextRow(text, ScenarioLevel::currentDirector()) {}

BubbleTextRow::BubbleTextRow(const std::wstring& text, Scenario* scenario)
    : m_sizeStack{DEFAULT_SIZE}, m_string(text), m_scenario(scenario), m_scale(screenScale())
{
    // The base colour must be in place before parse(), which reads the top of the stack;
    // popColor() never removes it.
    m_colorStack.push_back(namedColor("white"));
    parse();
    layout();
}

BubbleTextRow::~BubbleTextRow() = default;

quarn::graphics::Font* BubbleTextRow::currentFont() const
{
    return m_scenario ? m_scenario->getFont(fontSize(currentSize())) : nullptr;
}

quarn::graphics::Color BubbleTextRow::namedColor(const std::string& name) const
{
    if (m_scenario)
        return m_scenario->color(name);
    return quarn::graphics::Color(1.0f, 1.0f, 1.0f, 1.0f);
}

void BubbleTextRow::popColor()
{
    if (m_colorStack.size() > 1)
        m_colorStack.pop_back();
}

void BubbleTextRow::append(BubbleFragment* fragment)
{
    // The reference is taken before addChild(), so the new fragment has an owner from the start.
    BubbleFragmentRefPtr held(fragment);
    addChild(fragment);
    m_fragments.push_back(held);
}

// Called before a marker is handled, so the text gathered so far becomes a fragment while the size
// and colour it was written under still apply.
void BubbleTextRow::flush(std::wstring& run)
{
    if (run.empty())
        return;
    append(new TextFragment(run, this));
    run.clear();
}

// Leaves i just past the closer. If the closer is missing, the rest of the string is taken and i
// ends at its length, which also ends parse().
std::wstring BubbleTextRow::readUntil(std::size_t& i, wchar_t closer) const
{
    const std::size_t end = m_string.find(closer, i);
    std::wstring read = m_string.substr(i, end == std::wstring::npos ? std::wstring::npos : end - i);
    i = end == std::wstring::npos ? m_string.size() : end + 1;
    return read;
}

// The same marker opens and closes a size: "***" gives index 1, font size 36, and a second "***"
// finds that index on top and pops it. A different count nests a further size instead.
void BubbleTextRow::sizeMarker(std::size_t& i)
{
    int count = 0;
    while (i < m_string.size() && m_string[i] == L'*') {
        count = std::min(count + 1, MAX_ASTERISKS);
        ++i;
    }
    const int size = MAX_ASTERISKS - count;
    if (size != m_sizeStack.back())
        m_sizeStack.push_back(size);
    else if (m_sizeStack.size() > 1)
        m_sizeStack.pop_back();
}

// The marks '#' alternate between opening and closing. In "#red Hi# there" the first reads the
// name "red" and swallows the space after it, "Hi" gets that colour, and the second restores the
// one before.
void BubbleTextRow::colorMarker(std::size_t& i)
{
    if (m_colorOpen) {
        m_colorOpen = false;
        popColor();
        return;
    }
    m_colorOpen = true;
    std::size_t end = i;
    while (end < m_string.size() && m_string[end] != L' ' && m_string[end] != L'\n')
        ++end;
    const std::string name = narrow(m_string.substr(i, end - i));
    i = end < m_string.size() && m_string[end] == L' ' ? end + 1 : end;
    const quarn::graphics::Color color = namedColor(name);
    if (color == m_colorStack.back() && m_colorStack.size() > 1)
        m_colorStack.pop_back();
    else
        m_colorStack.push_back(color);
}

void BubbleTextRow::actionMarker(std::size_t& i)
{
    const std::string action = narrow(readUntil(i, L'>'));
    // Blue holds only for the control's name; the matching popColor() below runs even when no name
    // was found, so the stack stays balanced.
    m_colorStack.push_back(namedColor("blue"));
    // Only a level with a player knows which control an action has.
    ScenarioLevel* level = m_scenario ? m_scenario->getLevel() : nullptr;
    const std::wstring control = level ? level->controlNameForAction(action) : std::wstring();
    if (!control.empty())
        append(new TextFragment(control, this));
    popColor();
}

void BubbleTextRow::parse()
{
    std::wstring run;
    std::size_t i = 0;
    // Every branch moves i forward by at least one character, so the loop ends even on unclosed
    // markers.
    while (i < m_string.size()) {
        const wchar_t c = m_string[i];
        switch (c) {
        case L'*':
            flush(run);
            sizeMarker(i);
            break;
        case L'#':
            flush(run);
            ++i;
            colorMarker(i);
            break;
        case L'[': {
            flush(run);
            ++i;
            const std::string key = narrow(readUntil(i, L']'));
            if (!key.empty())
                append(new ImageFragment(key, this));
            break;
        }
        case L'{': {
            flush(run);
            ++i;
            const std::string key = narrow(readUntil(i, L'}'));
            if (!key.empty())
                append(new SoundFragment(key));
            break;
        }
        case L'<':
            flush(run);
            ++i;
            actionMarker(i);
            break;
        default:
            run += c;
            ++i;
            break;
        }
    }
    // Text after the last marker has nothing behind it to flush it.
    flush(run);
}

void BubbleTextRow::layout()
{
    for (const BubbleFragmentRefPtr& fragment : m_fragments) {
        fragment->setTranslationXYZ(m_width, 0.0f, 0.0f);
        m_width += fragment->width();
        m_height = std::max(m_height, fragment->height());
    }
    // A second pass is needed because the row's height is known only after all fragments are
    // measured. Each is then centred vertically: one 36 high in a row 100 high moves to y = -32.
    for (const BubbleFragmentRefPtr& fragment : m_fragments)
        fragment->setTranslationXYZ(fragment->getTranslation().x, -(m_height - fragment->height()) / 2.0f, 0.0f);
}

} // namespace quarn::pebblewick
