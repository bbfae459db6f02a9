#pragma once

#include <memory>
#include <typeinfo>
#include <utility>

namespace quarn::core {

// Type-erased holder of one value; observables pass old and new property
// values in it. Typed access succeeds only for exactly the held type.
class Any
{
public:
    class Content
    {
    public:
        virtual ~Content() = default;
        virtual const std::type_info& type() const = 0;
        virtual Content* clone() const = 0;
        virtual bool equals(const Content& other) const = 0;
    };

    // Pointers compare as pointers, values with their own equality; values
    // of a type without one are never equal.
    template <class T> class GenericContent : public Content
    {
    public:
        explicit GenericContent(const T& value) : m_value(value) {}
        const std::type_info& type() const override { return typeid(T); }
        Content* clone() const override { return new GenericContent(m_value); }
        bool equals(const Content& other) const override
        {
            if constexpr (requires(const T& a, const T& b) { a == b; })
                return other.type() == typeid(T) && static_cast<const GenericContent&>(other).m_value == m_value;
            else
                return false;
        }
        T& value() { return m_value; }
        const T& value() const { return m_value; }

    private:
        T m_value;
    };

    Any() = default;
    template <class T> Any(const T& value) : m_content(new GenericContent<T>(value)) {}
    Any(const Any& other) : m_content(other.m_content ? other.m_content->clone() : nullptr) {}
    Any(Any&& other) noexcept = default;
    Any& operator=(Any other) noexcept
    {
        m_content = std::move(other.m_content);
        return *this;
    }

    bool empty() const { return !m_content; }
    // The type of an empty Any is that of void.
    const std::type_info& type() const { return m_content ? m_content->type() : typeid(void); }

    // The held value when T is exactly its type, otherwise null.
    template <class T> T* get()
    {
        if (!m_content || m_content->type() != typeid(T))
            return nullptr;
        return &static_cast<GenericContent<T>*>(m_content.get())->value();
    }
    template <class T> const T* get() const { return const_cast<Any*>(this)->get<T>(); }

    bool operator==(const Any& other) const
    {
        if (!m_content || !other.m_content)
            return !m_content && !other.m_content;
        return m_content->equals(*other.m_content);
    }

private:
    std::unique_ptr<Content> m_content;
};

} // namespace quarn::core
