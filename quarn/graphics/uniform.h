#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "quarn/core/refcounted.h"
#include "quarn/core/updateable.h"

namespace quarn::graphics {

// A named parameter of a shader program. The value lies in memory in the
// form the back ends upload unchanged: 32-bit floats or integers, with a
// component count and a type code.
class Uniform : public quarn::core::RefCounted, public quarn::core::Updateable
{
public:
    enum Type : std::int32_t {
        TYPE_FLOAT = 0,
        TYPE_INT = 1,
        TYPE_VECTOR = 2,
        TYPE_MATRIX = 3,
        TYPE_FLOAT_ARRAY = 4,
        TYPE_VECTOR_ARRAY = 5,
        TYPE_MATRIX_ARRAY = 6,
        TYPE_SAMPLER = 7
    };

    ~Uniform() override = default;

    // The value; the context (the object being drawn) is for uniforms that
    // compute it.
    virtual const void* getValue(const void* context) const;
    void update(double, double) override {}

    const std::string& getName() const { return m_name; }
    void setName(const std::string& name) { m_name = name; }
    std::int32_t getType() const { return m_type; }
    std::uint32_t getCount() const { return m_count; }
    std::int32_t getIndex() const { return m_index; }
    void setIndex(std::int32_t index) { m_index = index; }
    std::uintptr_t getHandle() const { return m_handle; }
    void setHandle(std::uintptr_t handle) { m_handle = handle; }
    bool isPerObject() const { return m_perObject; }
    void setPerObject(bool perObject) { m_perObject = perObject; }
    bool isFixed() const { return m_fixed; }
    void setFixed(bool fixed) { m_fixed = fixed; }

protected:
    Uniform(std::int32_t type, const std::string& name);
    // Name, type, count and value pointer (re-aimed by the subclass); the
    // caches and flags start again.
    Uniform(const Uniform& other);
    Uniform& operator=(const Uniform&) = delete;

    const void* m_value = nullptr;
    std::uint32_t m_count = 0;
    std::string m_name;
    std::int32_t m_type;
    std::int32_t m_index = -1;
    std::uintptr_t m_handle = 0;
    bool m_perObject = false;
    bool m_fixed = false;
};

using UniformRefPtr = quarn::core::RefPtr<Uniform>;

// A uniform of type code Code holding one T.
template <class T, class ArgT, std::int32_t Code>
class GenericUniform : public Uniform
{
public:
    const T& get() const { return m_data; }
    void set(ArgT value) { m_data = value; }

protected:
    GenericUniform(const std::string& name, ArgT value, std::uint32_t count) : Uniform(Code, name), m_data(value)
    {
        m_value = &m_data;
        m_count = count;
    }
    GenericUniform(const GenericUniform& other) : Uniform(other), m_data(other.m_data) { m_value = &m_data; }

    T m_data;
};

// A single value whose fixed flag defaults to Fixed.
template <class T, class ArgT, std::int32_t Code, bool Fixed>
class AtomicUniform : public GenericUniform<T, ArgT, Code>
{
protected:
    AtomicUniform(const std::string& name, ArgT value, std::uint32_t count)
        : GenericUniform<T, ArgT, Code>(name, value, count)
    {
        this->m_fixed = Fixed;
    }
    AtomicUniform(const AtomicUniform& other) = default;
};

// One number.
template <class T, std::int32_t Code>
class ScalarUniform : public AtomicUniform<T, T, Code, true>
{
public:
    ScalarUniform() : ScalarUniform(T(), std::string()) {}
    ScalarUniform(T value, const std::string& name) : AtomicUniform<T, T, Code, true>(name, value, 1) {}
    ScalarUniform(T value, const std::string& name, bool fixed) : ScalarUniform(value, name)
    {
        this->m_fixed = fixed;
    }
    ScalarUniform(const ScalarUniform& other) = default;
};

// An array of T, each element counting Components components; the value
// pointer is null while the array is empty.
template <class T, std::int32_t Code, std::uint32_t Components>
class GenericArrayUniform : public GenericUniform<std::vector<T>, const std::vector<T>&, Code>
{
    using Base = GenericUniform<std::vector<T>, const std::vector<T>&, Code>;

public:
    using value_type = T;

    GenericArrayUniform() : GenericArrayUniform(std::string()) {}
    explicit GenericArrayUniform(const std::string& name) : GenericArrayUniform(std::vector<T>(), name) {}
    GenericArrayUniform(const std::vector<T>& values, const std::string& name) : Base(name, values, 0)
    {
        refresh();
    }
    GenericArrayUniform(const GenericArrayUniform& other) : Base(other) { refresh(); }

    void add(T value)
    {
        this->m_data.push_back(value);
        refresh();
    }
    void clear()
    {
        this->m_data.clear();
        refresh();
    }
    void set(const std::vector<T>& values)
    {
        this->m_data = values;
        refresh();
    }
    std::size_t size() const { return this->m_data.size(); }

private:
    void refresh()
    {
        const bool empty = this->m_data.empty();
        this->m_value = empty ? nullptr : this->m_data.data();
        this->m_count = static_cast<std::uint32_t>(this->m_data.size() * Components);
    }
};

} // namespace quarn::graphics
