#pragma once

#include <istream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "quarn/io/xmldocument.h"
#include "quarn/io/xmlelement.h"

namespace quarn::io {

// Event-style reader: a document is parsed whole and its elements are handed
// to the handlers registered for their names, nested the way the elements
// nest. It lives beside the serializer because it obtains its document from
// the type registry as the XML tokens do.
//
// An element is visited actively when the handler current at its depth has a
// handler for its name: that handler's beginElement, handleElement and, after
// the children, endElement run, and the children are looked up in its map.
// Otherwise the element is visited passively: it is transparent, and its
// children are looked up in the same map as the element itself.
class XMLHandler
{
public:
    class InvalidDocumentException : public std::runtime_error
    {
    public:
        explicit InvalidDocumentException(const std::string& documentName)
            : std::runtime_error("Invalid XML document '" + documentName + "'!")
        {
        }
    };

    class ElementHandler
    {
    public:
        using Handlers = std::map<std::string, std::shared_ptr<ElementHandler>>;

        class InvalidElementException : public std::runtime_error
        {
        public:
            explicit InvalidElementException(const XMLElement& element);
            InvalidElementException(const XMLElement& element, const std::string& reason);
        };

        ElementHandler() = default;
        ElementHandler(const ElementHandler&) = delete;
        ElementHandler& operator=(const ElementHandler&) = delete;
        virtual ~ElementHandler() = default;

        virtual void beginElement() {}
        virtual void endElement() {}
        virtual void handleElement(const XMLElement&) {}
        // The attribute's text; present but empty is still present.
        virtual std::string getRequiredAttribute(const XMLElement& element, const std::string& name) const;
        // The first descendant of that name, depth first in document order.
        virtual XMLElementRefPtr getRequiredChild(const XMLElement& element, const std::string& name) const;

        // Stores the handler, taking ownership, in the parent's map under the
        // name and returns it, so registrations chain. A handler already under
        // the name is destroyed; storing the same handler again changes nothing.
        template <class HandlerT>
        static HandlerT* addHandler(HandlerT* handler, ElementHandler* parent, const std::string& name)
        {
            parent->storeHandler(handler, name);
            return handler;
        }

        // Handlers for the children of an element this handler took.
        Handlers& getHandlers() { return m_handlers; }

    private:
        void storeHandler(ElementHandler* handler, const std::string& name);

        Handlers m_handlers;
    };

    // A leaf handler that passes each element to a member function of its
    // owner, which it does not own.
    template <class OwnerT>
    class HandlerWrapper : public ElementHandler
    {
    public:
        using Member = void (OwnerT::*)(const XMLElement&);
        using ConstMember = void (OwnerT::*)(const XMLElement&) const;

        HandlerWrapper(OwnerT* owner, Member member) : m_owner(owner), m_member(member) {}
        HandlerWrapper(const OwnerT* owner, ConstMember member) : m_constOwner(owner), m_constMember(member) {}

        void handleElement(const XMLElement& element) override
        {
            if (m_member)
                (m_owner->*m_member)(element);
            else
                (m_constOwner->*m_constMember)(element);
        }

    private:
        OwnerT* m_owner = nullptr;
        Member m_member = nullptr;
        const OwnerT* m_constOwner = nullptr;
        ConstMember m_constMember = nullptr;
    };

    XMLHandler() = default;
    XMLHandler(const XMLHandler&) = delete;
    XMLHandler& operator=(const XMLHandler&) = delete;
    virtual ~XMLHandler() = default;

    // Parses the stream into a fresh document and dispatches its elements.
    // A document that is not well-formed throws the XML layer's
    // ContentException; a refused one InvalidDocumentException.
    void parse(std::istream& in);

    // The handler whose map the root element is looked up in.
    ElementHandler& getRootHandler() { return m_root; }
    ElementHandler::Handlers& getHandlers() { return m_root.getHandlers(); }

protected:
    // By default a document is accepted when its first child is an element.
    virtual bool acceptDocument(const XMLDocument& document);
    virtual void beginDocument() {}
    virtual void endDocument() {}

private:
    void visit(const XMLElement& element, ElementHandler& handler, bool active);

    ElementHandler m_root;
};

} // namespace quarn::io
