// XML reading for the game's data documents (board layouts, fetched texts).
// A thin, non-throwing layer over pugixml: parse a text into a document, find
// elements by tag name, read children, text content and attributes.
// Element handles keep their document alive, so they never dangle.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pugi {
class xml_document;
struct xml_node_struct;
}  // namespace pugi

namespace engine {

struct XmlParseResult;

class XmlElement {
 public:
  XmlElement() = default;

  // False for the empty handle that lookups return when nothing matches.
  bool valid() const { return mNode != nullptr; }
  explicit operator bool() const { return valid(); }

  std::string name() const;
  // The first child element with this tag name (exact, case-sensitive).
  XmlElement child(std::string_view name) const;
  std::vector<XmlElement> children() const;
  // The text of this element and all its descendants in document order
  // (character data and CDATA sections), whitespace kept as written.
  std::string text() const;
  std::optional<std::string> attribute(std::string_view name) const;
  // Every attribute as (name, value), in document order: for readers of
  // formats whose names are case-insensitive.
  std::vector<std::pair<std::string, std::string>> attributes() const;
  // The element this one lies in; an empty handle for the root element.
  XmlElement parent() const;
  // Where the element's tag starts in the parsed text (a byte offset), or
  // -1 when it is not known.
  long long sourceOffset() const;

 private:
  friend class XmlDocument;
  XmlElement(std::shared_ptr<const pugi::xml_document> document, pugi::xml_node_struct* node)
      : mDocument(std::move(document)), mNode(node) {}

  std::shared_ptr<const pugi::xml_document> mDocument;
  pugi::xml_node_struct* mNode = nullptr;
};

class XmlDocument {
 public:
  XmlDocument() = default;

  bool empty() const { return mDocument == nullptr; }
  XmlElement root() const;
  // Every element with this tag name anywhere in the document, in document order.
  std::vector<XmlElement> elementsByTagName(std::string_view name) const;
  // The first of them, or an empty handle.
  XmlElement firstElementByTagName(std::string_view name) const;

 private:
  friend XmlParseResult parseXml(std::string_view text);
  std::shared_ptr<const pugi::xml_document> mDocument;
};

struct XmlParseResult {
  XmlDocument document;  // empty when parsing failed
  std::string error;     // the parser's message and the offset; empty on success
  bool ok() const { return error.empty(); }
};

// Never throws: a malformed text comes back as an error value.
XmlParseResult parseXml(std::string_view text);

}  // namespace engine
