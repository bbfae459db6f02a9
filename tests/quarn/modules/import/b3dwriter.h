#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace quarn::import::test {

// Writes B3D bytes: chunks opened and closed in nesting order, each closed
// chunk gets its size patched in.
class B3DWriter
{
public:
    B3DWriter& begin(const char* tag)
    {
        m_bytes.append(tag, 4);
        m_open.push_back(m_bytes.size());
        return i(0);
    }
    B3DWriter& end()
    {
        const std::size_t at = m_open.back();
        m_open.pop_back();
        patch(at, std::uint32_t(m_bytes.size() - at - 4));
        return *this;
    }
    B3DWriter& i(std::int32_t value)
    {
        for (int k = 0; k < 4; ++k)
            m_bytes.push_back(char((std::uint32_t(value) >> (8 * k)) & 0xFF));
        return *this;
    }
    B3DWriter& f(float value)
    {
        std::uint32_t bits;
        std::memcpy(&bits, &value, 4);
        return i(std::int32_t(bits));
    }
    B3DWriter& fs(std::initializer_list<float> values)
    {
        for (float v : values)
            f(v);
        return *this;
    }
    B3DWriter& is(std::initializer_list<std::int32_t> values)
    {
        for (std::int32_t v : values)
            i(v);
        return *this;
    }
    B3DWriter& s(const std::string& text)
    {
        m_bytes.append(text);
        m_bytes.push_back('\0');
        return *this;
    }
    B3DWriter& raw(const std::string& bytes)
    {
        m_bytes.append(bytes);
        return *this;
    }

    // A node with the identity transform; its content follows until end().
    B3DWriter& node(const std::string& name)
    {
        return begin("NODE").s(name).fs({0, 0, 0}).fs({1, 1, 1}).fs({1, 0, 0, 0});
    }
    // A vertex chunk of positions only.
    B3DWriter& positions(const std::vector<float>& xyz)
    {
        begin("VRTS").is({0, 0, 0});
        for (float v : xyz)
            f(v);
        return end();
    }
    B3DWriter& triangles(std::int32_t brush, const std::vector<std::int32_t>& indices)
    {
        begin("TRIS").i(brush);
        for (std::int32_t v : indices)
            i(v);
        return end();
    }

    // The whole file: "BB3D", its size and version 1 around the chunks.
    std::string file() const
    {
        B3DWriter out;
        out.begin("BB3D").i(1).raw(m_bytes).end();
        return out.m_bytes;
    }
    const std::string& bytes() const { return m_bytes; }

private:
    void patch(std::size_t at, std::uint32_t value)
    {
        for (int k = 0; k < 4; ++k)
            m_bytes[at + std::size_t(k)] = char((value >> (8 * k)) & 0xFF);
    }

    std::string m_bytes;
    std::vector<std::size_t> m_open;
};

} // namespace quarn::import::test
