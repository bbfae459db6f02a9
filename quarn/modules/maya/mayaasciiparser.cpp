#include "quarn/modules/maya/mayaasciiparser.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <string>

#include "quarn/io/binaryioexception.h"

namespace quarn::maya {

namespace {

const int END = -1;
// A byte of value 255 ends white space and argument lists as the end of input does.
const int STOP = 255;

// Eight bytes at a time: a mask with the high bit of every byte that equals
// the byte repeated in pattern, and nothing else.
const std::uint64_t LOW7 = 0x7F7F7F7F7F7F7F7FULL;
const std::uint64_t ONES = 0x0101010101010101ULL;

// The first matching byte is found from the lowest bits up.
static_assert(std::endian::native == std::endian::little, "the byte scans assume little-endian words");

inline std::uint64_t load8(const char* bytes)
{
    std::uint64_t word;
    std::memcpy(&word, bytes, sizeof(word));
    return word;
}

inline std::uint64_t equalBytes(std::uint64_t word, unsigned char byte)
{
    std::uint64_t x = word ^ (ONES * byte);
    std::uint64_t y = (x & LOW7) + LOW7;
    return ~(y | x | LOW7);
}

// Character classes of the classic locale, whatever locale the process runs in.
bool isSpace(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool isDigit(int c) { return c >= '0' && c <= '9'; }
bool isAlpha(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isNameCharacter(int c) { return isAlpha(c) || isDigit(c) || c == '|' || c == ':' || c == '_'; }

// The characters of one statement, read one at a time with one put back.
class Cursor
{
public:
    explicit Cursor(std::string_view text) : m_position(text.data()), m_end(text.data() + text.size()) {}

    int get() { return m_position < m_end ? static_cast<unsigned char>(*m_position++) : END; }
    int peek() const { return m_position < m_end ? static_cast<unsigned char>(*m_position) : END; }
    void unget() { --m_position; }

    // A number word: plain decimals are read in the same pass that finds the
    // word's end, anything else as toNumber reads it.
    double number();

    // Up to the next white space.
    std::string_view word()
    {
        const char* start = m_position;
        while (m_position < m_end && !isSpace(static_cast<unsigned char>(*m_position)))
            ++m_position;
        return std::string_view(start, static_cast<std::size_t>(m_position - start));
    }

private:
    const char* m_position;
    const char* m_end;
};

inline void skipWhitespace(Cursor& cursor)
{
    for (;;) {
        int c = cursor.get();
        if (c == END || c == STOP)
            return;
        if (!isSpace(c)) {
            cursor.unget();
            return;
        }
    }
}

// Plain decimals such as -12.375 with at most 15 digits: the digits as an
// integer and one division by an exact power of ten, which rounds correctly.
// False for anything else.
bool toSimpleNumber(std::string_view word, double& value)
{
    static const double POWERS[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                    1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    std::size_t i = 0;
    bool negative = !word.empty() && word[0] == '-';
    if (negative)
        ++i;
    std::uint64_t digits = 0;
    int count = 0;
    int decimals = -1;
    for (; i < word.size(); ++i) {
        char c = word[i];
        if (c >= '0' && c <= '9') {
            digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
            if (++count > 15)
                return false;
            if (decimals >= 0)
                ++decimals;
        } else if (c == '.' && decimals < 0) {
            decimals = 0;
        } else {
            // Exponents and trailing text take the general path.
            return false;
        }
    }
    if (count == 0)
        return false;
    value = static_cast<double>(digits);
    if (decimals > 0)
        value /= POWERS[decimals];
    if (negative)
        value = -value;
    return true;
}

// The longest number at the start of the word, as strtod reads it in the C
// locale (the rest of the word is ignored; no number is 0).
double toNumber(std::string_view word)
{
    double value = 0.0;
    if (toSimpleNumber(word, value))
        return value;
    const char* end = word.data() + word.size();
    auto [stop, error] = std::from_chars(word.data(), end, value);
    if (error != std::errc::result_out_of_range)
        return error == std::errc() ? value : 0.0;
    bool negative = !word.empty() && word[0] == '-';
    // Out of range: a negative exponent underflows to zero, anything else overflows.
    std::string_view number(word.data(), static_cast<std::size_t>(stop - word.data()));
    std::size_t exponent = number.find_first_of("eE");
    bool underflow = exponent != std::string_view::npos && exponent + 1 < number.size() && number[exponent + 1] == '-';
    double magnitude = underflow ? 0.0 : std::numeric_limits<double>::infinity();
    return negative ? -magnitude : magnitude;
}

// About the number of words of the statement, from the blanks and tabs that
// separate them: room for the arguments without growing the list value by
// value.
std::size_t countWords(std::string_view text)
{
    std::size_t blanks = 1;
    const char* position = text.data();
    const char* end = position + text.size();
    for (; end - position >= 8; position += 8) {
        std::uint64_t word = load8(position);
        // One bit a matching byte; the multiplication sums them in the top byte.
        std::uint64_t matches = (equalBytes(word, ' ') | equalBytes(word, '\t')) >> 7;
        blanks += static_cast<std::size_t>((matches * ONES) >> 56);
    }
    for (; position < end; ++position)
        blanks += (*position == ' ') | (*position == '\t');
    return blanks;
}

double Cursor::number()
{
    static const double POWERS[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                    1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const char* start = m_position;
    const char* position = start;
    bool negative = position < m_end && *position == '-';
    position += negative;
    std::uint64_t digits = 0;
    const char* digitsStart = position;
    for (; position < m_end && isDigit(static_cast<unsigned char>(*position)); ++position)
        digits = digits * 10 + static_cast<std::uint64_t>(*position - '0');
    long count = position - digitsStart;
    long decimals = 0;
    if (position < m_end && *position == '.') {
        const char* fraction = ++position;
        for (; position < m_end && isDigit(static_cast<unsigned char>(*position)); ++position)
            digits = digits * 10 + static_cast<std::uint64_t>(*position - '0');
        decimals = position - fraction;
        count += decimals;
    }
    if (count > 0 && count <= 15 && (position == m_end || isSpace(static_cast<unsigned char>(*position)))) {
        m_position = position;
        double value = static_cast<double>(digits);
        if (decimals > 0)
            value /= POWERS[decimals];
        return negative ? -value : value;
    }
    return toNumber(word());
}

std::string parseName(Cursor& cursor)
{
    std::string name;
    bool parenthesis = cursor.peek() == '(';
    bool quoted = false;
    for (;;) {
        int c = cursor.get();
        if (c == END)
            break;
        if (c == '"') {
            if (quoted)
                break;
            quoted = true;
            continue;
        }
        if (c == ')' && parenthesis)
            break;
        if (c == '\\' && quoted) {
            c = cursor.get();
            if (c == END)
                break;
            name += static_cast<char>(c);
            continue;
        }
        if (quoted || parenthesis || isNameCharacter(c)) {
            name += static_cast<char>(c);
        } else {
            cursor.unget();
            break;
        }
    }
    return name;
}

void parseValue(Cursor& cursor, MELArgument& argument)
{
    skipWhitespace(cursor);
    int c = cursor.peek();
    if (isAlpha(c) || c == '"' || c == '(' || c == '|') {
        argument.kind = MELArgument::KIND_STRING;
        argument.text = parseName(cursor);
    } else if (isDigit(c) || c == '-') {
        argument.kind = MELArgument::KIND_NUMBER;
        argument.number = cursor.number();
    } else if (c != END) {
        cursor.get();
    }
}

void parseArguments(Cursor& cursor, MELCommand& command)
{
    for (;;) {
        skipWhitespace(cursor);
        int c = cursor.get();
        if (c == END || c == STOP)
            return;
        if (isDigit(c)) {
            // The bulk of a scene: plain numbers, read without a second look.
            cursor.unget();
            command.arguments.emplace_back(cursor.number());
        } else if (c == '-' && isDigit(cursor.peek())) {
            command.arguments.emplace_back(-cursor.number());
        } else if (c == '-') {
            MELFlag& flag = command.flags.emplace_back();
            flag.name = parseName(cursor);
            skipWhitespace(cursor);
            if (cursor.peek() != '-')
                parseValue(cursor, flag.value);
        } else {
            cursor.unget();
            parseValue(cursor, command.arguments.emplace_back());
        }
    }
}

// Reads a stream in blocks and hands out its statements.
class StatementReader
{
public:
    explicit StatementReader(std::istream& stream) : m_stream(stream) { m_text.reserve(1000); }

    // The next statement without its ";" and line breaks, a statement that
    // starts with "//" dropped at each line break; false at end of input.
    bool readLine(int& line)
    {
        if (!skipWhitespace(line))
            return false;
        m_text.clear();
        for (;;) {
            if (m_position == m_end && !refill())
                return true;
            const char* start = m_position;
            const char* position = findBreak(start, m_end);
            m_position = position;
            m_text.append(start, static_cast<std::size_t>(position - start));
            if (m_position == m_end)
                continue;
            char c = *m_position++;
            if (c == ';')
                return true;
            if (c == '\r' && peek() == '\n')
                ++m_position;
            ++line;
            dropCommentLine();
        }
    }

    const std::string& text() const { return m_text; }

    // The first ";", line feed or carriage return, or the end.
    static const char* findBreak(const char* position, const char* end)
    {
        for (; end - position >= 8; position += 8) {
            std::uint64_t word = load8(position);
            std::uint64_t found = equalBytes(word, ';') | equalBytes(word, '\n') | equalBytes(word, '\r');
            if (found)
                return position + __builtin_ctzll(found) / 8;
        }
        while (position < end && *position != ';' && *position != '\n' && *position != '\r')
            ++position;
        return position;
    }

    void checkStream() const
    {
        if (m_stream.bad())
            throw quarn::io::FileReadException(QUARN_FILE, __LINE__, "quarn::maya::parseMayaASCII");
    }

private:
    // False at end of input.
    bool skipWhitespace(int& line)
    {
        for (;;) {
            if (m_position == m_end && !refill())
                return false;
            int c = static_cast<unsigned char>(*m_position);
            if (c == STOP) {
                ++m_position;
                return true;
            }
            if (!isSpace(c))
                return true;
            ++m_position;
            if (c == '\n' || (c == '\r' && peek() != '\n'))
                ++line;
        }
    }

    int peek()
    {
        if (m_position == m_end && !refill())
            return END;
        return static_cast<unsigned char>(*m_position);
    }

    void dropCommentLine()
    {
        if (m_text.size() >= 2 && m_text[0] == '/' && m_text[1] == '/')
            m_text.clear();
    }

    // Takes only what the stream has buffered, so that a read failure
    // surfaces after the statements before it have been parsed.
    bool refill()
    {
        if (!m_stream)
            return false;
        std::streamsize count = m_stream.readsome(m_block, sizeof(m_block));
        if (count == 0 && m_stream) {
            m_stream.peek();
            checkStream();
            count = m_stream ? m_stream.readsome(m_block, sizeof(m_block)) : 0;
            // A stream without a buffer of its own tells of nothing waiting
            // even when a character is there: it is read one at a time.
            if (count == 0 && m_stream) {
                const int c = m_stream.get();
                checkStream();
                if (c != std::char_traits<char>::eof()) {
                    m_block[0] = static_cast<char>(c);
                    count = 1;
                }
            }
        }
        checkStream();
        m_position = m_block;
        m_end = m_block + count;
        return count > 0;
    }

    std::istream& m_stream;
    char m_block[1 << 16];
    const char* m_position = m_block;
    const char* m_end = m_block;
    std::string m_text;
};

} // namespace

bool isMayaASCII(std::istream& stream)
{
    std::streampos start = stream ? stream.tellg() : std::streampos(-1);
    stream.seekg(0);
    for (int c = stream.get(); c != std::char_traits<char>::eof() && c != STOP; c = stream.get()) {
        if (!isSpace(c)) {
            stream.unget();
            break;
        }
    }
    char header[6];
    if (!stream.read(header, sizeof(header)))
        return false;
    stream.clear();
    stream.seekg(start);
    return std::memcmp(header, "//Maya", sizeof(header)) == 0;
}

void parseMayaASCII(MELCommandList& commands, std::istream& stream)
{
    StatementReader reader(stream);
    int line = 1;
    while (reader.readLine(line)) {
        const std::string& text = reader.text();
        if (!text.empty()) {
            Cursor cursor(text);
            std::string name = parseName(cursor);
            skipWhitespace(cursor);
            if (std::unique_ptr<MELCommand> command = createMELCommand(name.c_str(), name.size())) {
                command->line = line;
                command->arguments.reserve(countWords(text));
                MELCommand& added = *commands.emplace_back(std::move(command));
                parseArguments(cursor, added);
            }
        }
        reader.checkStream();
    }
}

void parseArguments(std::string_view statement, MELCommand& command)
{
    Cursor cursor(statement);
    parseArguments(cursor, command);
}

void parseArguments(std::istream& stream, MELCommand& command)
{
    std::string statement((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    if (stream.bad())
        throw quarn::io::FileReadException(QUARN_FILE, __LINE__, "quarn::maya::parseArguments");
    parseArguments(std::string_view(statement), command);
}

} // namespace quarn::maya
