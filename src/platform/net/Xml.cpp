// The XML reader over pugixml. pugixml skips document type declarations and knows only the five
// predefined entities and character references, so an answer cannot pull in files or expand
// entities; walks are written as loops so a deeply nested answer cannot exhaust the stack.
#include "platform/net/Xml.h"

#include <pugixml.hpp>

namespace net {
namespace {

// Rebuilds pugixml's handle from the raw pointer an XmlNode keeps. Neither owns the node.
pugi::xml_node Wrap(pugi::xml_node_struct* node) {
    return pugi::xml_node(node);
}

// The next node after `node` in document order, staying inside `root`.
pugi::xml_node NextInOrder(pugi::xml_node node, pugi::xml_node root) {
    if (node.first_child()) return node.first_child();
    // Climbs until an ancestor has a next sibling. In <a><b/><c/></a>, b leads to c; from c the
    // climb passes a, reaches the root and ends the walk with an empty node.
    while (node && node != root) {
        if (node.next_sibling()) return node.next_sibling();
        node = node.parent();
    }
    return {};
}

// Calls `visit` for each matching element until it returns false. The walk starts after the
// document node itself, which is not an element.
template <class Visit>
void WalkElements(const pugi::xml_document& doc, std::string_view name, Visit visit) {
    for (pugi::xml_node n = NextInOrder(doc, doc); n; n = NextInOrder(n, doc))
        if (n.type() == pugi::node_element && name == n.name())
            if (!visit(n)) return;
}

}  // namespace

std::string_view XmlNode::Name() const {
    return node_ && IsElement() ? std::string_view(Wrap(node_).name()) : std::string_view();
}

// CDATA counts as text like plain character data. The view points into the document's memory, so
// it must not be used after the next Load.
std::string_view XmlNode::Value() const {
    if (!node_) return {};
    auto n = Wrap(node_);
    return n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata ? std::string_view(n.value())
                                                                         : std::string_view();
}

bool XmlNode::IsElement() const {
    return node_ && Wrap(node_).type() == pugi::node_element;
}

// With no child, internal_object() is null and the result tests false, which is what ends the loop
// in Children().
XmlNode XmlNode::FirstChild() const {
    return node_ ? XmlNode(Wrap(node_).first_child().internal_object()) : XmlNode();
}

XmlNode XmlNode::NextSibling() const {
    return node_ ? XmlNode(Wrap(node_).next_sibling().internal_object()) : XmlNode();
}

std::vector<XmlNode> XmlNode::Children() const {
    std::vector<XmlNode> out;
    for (XmlNode c = FirstChild(); c; c = c.NextSibling())
        out.push_back(c);
    return out;
}

XmlDocument::XmlDocument() : doc_(std::make_unique<pugi::xml_document>()) {}
// Defined here because unique_ptr needs the complete pugi::xml_document to delete it, and the
// header only declares that type.
XmlDocument::~XmlDocument() = default;
XmlDocument::XmlDocument(XmlDocument&&) noexcept = default;
XmlDocument& XmlDocument::operator=(XmlDocument&&) noexcept = default;

bool XmlDocument::Load(std::string_view text) {
    if (!doc_) doc_ = std::make_unique<pugi::xml_document>();  // after a move
    // load_buffer parses a copy, so `text` need not outlive the call. parse_default drops text
    // nodes of white space alone, so indentation does not show up as a child.
    pugi::xml_parse_result result =
        doc_->load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!result) {
        error_ = std::string(result.description()) + " at byte " + std::to_string(result.offset);
        // A failed parse can leave the nodes read so far; the reset drops them, so later searches
        // find nothing.
        doc_->reset();
        return false;
    }
    error_.clear();
    return true;
}

std::vector<XmlNode> XmlDocument::ElementsByTagName(std::string_view name) const {
    std::vector<XmlNode> out;
    // doc_ is null after a move, and such a document answers as an empty one.
    if (!doc_) return out;
    WalkElements(*doc_, name, [&](pugi::xml_node n) {
        out.push_back(XmlNode(n.internal_object()));
        return true;
    });
    return out;
}

XmlNode XmlDocument::FirstElementByTagName(std::string_view name) const {
    XmlNode found;
    if (!doc_) return found;
    WalkElements(*doc_, name, [&](pugi::xml_node n) {
        found = XmlNode(n.internal_object());
        // Returning false stops the walk at the first match.
        return false;
    });
    return found;
}

XmlNode XmlDocument::DocumentElement() const {
    return doc_ ? XmlNode(doc_->document_element().internal_object()) : XmlNode();
}

}  // namespace net
