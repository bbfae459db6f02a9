/*
 * Builds one list of named keys and answers lookups by name, identifier and code from it. The list
 * and the indexes derived from it are function-local statics, made on first use and kept until the
 * program ends, so the references handed out stay good. Asking for the derived indexes builds the
 * list first. The two character functions at the end stand apart and use only their own switches.
 */
#include "quarn/input/keytable.h"

#include <cstring>
#include <string>
#include <unordered_map>

namespace quarn::input {

namespace {

std::vector<KeyTableRow> buildTable()
{
    // Rows are added in rising code order, which is the order callers of keyTable() see. Gaps are
    // allowed: 37 has no row, for one.
    std::vector<KeyTableRow> rows = {
        {"backspace", 8},    {"tab", 9},           {"clear", 12},       {"return", 13},     {"pause", 19},
        {"escape", 27},      {"space", 32},        {"exclaim", 33},     {"quotedbl", 34},   {"hash", 35},
        {"dollar", 36},      {"ampersand", 38},    {"quote", 39},       {"leftparen", 40},  {"rightparen", 41},
        {"asterisk", 42},    {"plus", 43},         {"comma", 44},       {"minus", 45},      {"period", 46},
        {"slash", 47},       {"number0", 48},      {"number1", 49},     {"number2", 50},    {"number3", 51},
        {"number4", 52},     {"number5", 53},      {"number6", 54},     {"number7", 55},    {"number8", 56},
        {"number9", 57},     {"colon", 58},        {"semicolon", 59},   {"less", 60},       {"equals", 61},
        {"greater", 62},     {"question", 63},     {"at", 64},          {"leftbracket", 91}, {"backslash", 92},
        {"rightbracket", 93}, {"caret", 94},       {"underscore", 95},  {"backquote", 96},
    };
    static const char* const letters[] = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m",
                                          "n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z"};
    // Letter codes equal their lower-case ASCII values, "a" 97 to "z" 122; shiftedCharacter()
    // relies on this.
    for (int i = 0; i < 26; ++i)
        rows.push_back({letters[i], 97 + i});
    rows.push_back({"delete", 127});
    static const char* const keypad[] = {"kp0", "kp1", "kp2", "kp3", "kp4", "kp5", "kp6", "kp7", "kp8", "kp9"};
    // kp0 is 256 and kp9 is 265, so the next block goes on at 266.
    for (int i = 0; i < 10; ++i)
        rows.push_back({keypad[i], 256 + i});
    const KeyTableRow middle[] = {
        {"kpperiod", 266}, {"kpdivide", 267}, {"kpmultiply", 268}, {"kpminus", 269}, {"kpplus", 270},
        {"kpenter", 271},  {"kpequals", 272}, {"up", 273},         {"down", 274},    {"right", 275},
        {"left", 276},     {"insert", 277},   {"home", 278},       {"end", 279},     {"pageup", 280},
        {"pagedown", 281},
    };
    rows.insert(rows.end(), std::begin(middle), std::end(middle));
    static const char* const functions[] = {"f1", "f2",  "f3",  "f4",  "f5",  "f6",  "f7", "f8",
                                            "f9", "f10", "f11", "f12", "f13", "f14", "f15"};
    // f1 is 282 and f15 is 296; 297 to 299 stay without a name.
    for (int i = 0; i < 15; ++i)
        rows.push_back({functions[i], 282 + i});
    const KeyTableRow last[] = {
        {"numlock", 300}, {"capslock", 301}, {"scrolllock", 302}, {"rshift", 303}, {"lshift", 304},
        {"rctrl", 305},   {"lctrl", 306},    {"ralt", 307},       {"lalt", 308},   {"rmeta", 309},
        {"lmeta", 310},   {"lsuper", 311},   {"rsuper", 312},     {"mode", 313},   {"compose", 314},
        {"help", 315},    {"print", 316},    {"sysreq", 317},     {"break", 318},  {"menu", 319},
        {"power", 320},   {"euro", 321},     {"undo", 322},
    };
    rows.insert(rows.end(), std::begin(last), std::end(last));
    return rows;
}

struct DerivedTables
{
    std::vector<const char*> names = std::vector<const char*>(KEY_CODE_COUNT, nullptr);
    std::vector<quarn::core::Identifier> identifiers = std::vector<quarn::core::Identifier>(KEY_CODE_COUNT);
    std::unordered_map<quarn::core::Identifier::Code, int> codes;

    DerivedTables()
    {
        // Row codes index the vectors unchecked, so a key above MAX_KEY_CODE needs that constant
        // raised first.
        for (const KeyTableRow& row : keyTable()) {
            names[row.code] = row.name;
            identifiers[row.code] = quarn::core::Identifier(row.name);
            // emplace keeps the first entry, so if two names shared an identifier code the earlier
            // row would win.
            codes.emplace(identifiers[row.code].code(), row.code);
        }
    }
};

const DerivedTables& derived()
{
    static const DerivedTables tables;
    return tables;
}

} // namespace

const std::vector<KeyTableRow>& keyTable()
{
    static const std::vector<KeyTableRow> rows = buildTable();
    return rows;
}

int keyCodeFromName(const char* name)
{
    if (!name)
        return 0;
    // A linear, case-sensitive search: "Return" finds nothing. No row uses code 0, so 0 can only
    // mean not found.
    for (const KeyTableRow& row : keyTable())
        if (std::strcmp(row.name, name) == 0)
            return row.code;
    return 0;
}

// One hash lookup instead of the scan by name, which suits the calls from
// KeyboardState::triggered().
int keyCodeFromIdentifier(quarn::core::Identifier id)
{
    const auto& codes = derived().codes;
    auto found = codes.find(id.code());
    return found != codes.end() ? found->second : 0;
}

const char* keyName(int code)
{
    // The range check must come first, since the vector index is unchecked. A code in range
    // without a row gives the null it was filled with.
    return code >= 0 && code <= MAX_KEY_CODE ? derived().names[code] : nullptr;
}

const std::vector<quarn::core::Identifier>& keyIdentifiers()
{
    return derived().identifiers;
}

int shiftedCharacter(int code)
{
    // Only the letter test uses the low byte; the switch takes the full code. So 113 gives 'Q',
    // while keypad or function codes such as 304, whose low byte is 48, don't pass for the digit
    // keys.
    const int low = code & 0xFF;
    if (low >= 'a' && low <= 'z')
        return low - 'a' + 'A';
    switch (code) {
    // This result and 167, 214 and 220 below lie above 127 and would turn negative in a signed
    // char, so keep them in an int.
    case 39: return 196;
    case 44: return ';';
    case 45: return '?';
    case 46: return ':';
    case 47: return '_';
    case 48: return '=';
    case 49: return '!';
    case 50: return '"';
    case 51: return 167;
    case 52: return '$';
    case 53: return '%';
    case 54: return '&';
    case 55: return '/';
    case 56: return '(';
    case 57: return ')';
    case 59: return 214;
    case 91: return 220;
    case 92: return '>';
    default: return 0;
    }
}

int altGrCharacter(int code)
{
    // Matches the full code, with no general rule for letters: 113, the "q" key, gives '@', and
    // the other letters give 0.
    switch (code) {
    case 43: return '~';
    case 45: return '\\';
    case 48: return '}';
    case 50: return 178;
    case 51: return 179;
    case 55: return '{';
    case 56: return '[';
    case 57: return ']';
    case 113: return '@';
    default: return 0;
    }
}

} // namespace quarn::input
