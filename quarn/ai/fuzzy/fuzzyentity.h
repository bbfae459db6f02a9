#pragma once

namespace quarn::ai::fuzzy {

class FuzzyEntity;

// Walks the entities a fuzzy object holds; the engine defines none.
class FuzzyVisitor
{
public:
    virtual ~FuzzyVisitor() = default;
    virtual void visit(FuzzyEntity* entity) = 0;
    virtual int result() = 0;
};

// The second base of every fuzzy class: a mark flag and a visitor hook.
class FuzzyEntity
{
public:
    virtual ~FuzzyEntity() = default;
    virtual void mark() { m_marked = true; }
    // Hands each directly held entity to the visitor, then answers its result.
    virtual int accept(FuzzyVisitor& visitor) { return visitor.result(); }

    bool marked() const { return m_marked; }

private:
    bool m_marked = false;
};

} // namespace quarn::ai::fuzzy
