// A read-only XML document (the reverse-geocoding answer): load text, find elements by tag name,
// walk child nodes, read names and values. Nodes are light handles into their document and are
// valid while it lives. No document type, external entity or custom entity is ever processed.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pugi {
class xml_document;
struct xml_node_struct;
}  // namespace pugi

namespace net {

class XmlNode {
public:
    XmlNode() = default;
    explicit operator bool() const { return node_ != nullptr; }

    // An element's tag name; empty for text.
    std::string_view Name() const;
    // A text node's text; empty for an element.
    std::string_view Value() const;
    bool IsElement() const;

    XmlNode FirstChild() const;
    XmlNode NextSibling() const;
    std::vector<XmlNode> Children() const;
    // The first child's value: "OK" for <status>OK</status>, empty when there is no child.
    std::string_view Text() const { return FirstChild().Value(); }

private:
    friend class XmlDocument;
    explicit XmlNode(pugi::xml_node_struct* node) : node_(node) {}
    pugi::xml_node_struct* node_ = nullptr;
};

class XmlDocument {
public:
    XmlDocument();
    ~XmlDocument();
    XmlDocument(XmlDocument&&) noexcept;
    XmlDocument& operator=(XmlDocument&&) noexcept;

    // Replaces the document; false (with Error()) when the text is not well-formed XML.
    bool Load(std::string_view text);
    const std::string& Error() const { return error_; }

    // Every element with this tag name, in document order.
    std::vector<XmlNode> ElementsByTagName(std::string_view name) const;
    XmlNode FirstElementByTagName(std::string_view name) const;
    XmlNode DocumentElement() const;

private:
    std::unique_ptr<pugi::xml_document> doc_;
    std::string error_;
};

}  // namespace net
