#pragma once

namespace quarn::core {

// Base of code that transforms data described by a T: prepare() takes the
// description of the data about to be handed over and keeps it in m_format.
template <class T> class Filter
{
public:
    virtual ~Filter() = default;
    virtual bool isApplicable(const T&) const { return true; }
    // Whether the filter can work on data of that description.
    virtual bool prepare(const T& format) = 0;

protected:
    T m_format{};
};

} // namespace quarn::core
