// XML reading over pugixml; see xml.h.
#include "engine/xml.h"

#include <pugixml.hpp>

namespace engine {

namespace {

// Reads XML by walking pugixml's node tree and wrapping what it finds in handles that share
// ownership of the parsed document. parseXml builds the tree and hands it over only on success;
// the document and element methods then read it. A handle stores pugixml's raw node pointer, which
// nodeOf turns back into a node for each query. Empty handles and empty documents give empty
// results, so lookups can be chained without a check at each step.
pugi::xml_node nodeOf(pugi::xml_node_struct* node) { return pugi::xml_node(node); }

// Visits the descendants of `top` depth-first in document order without
// recursion, so a deeply nested (fetched) document cannot exhaust the stack.
template <typename Visit>
void forEachDescendant(pugi::xml_node top, Visit&& visit) {
  // The walk starts below top, so top itself is never visited.
  pugi::xml_node node = top.first_child();
  while (node) {
    visit(node);
    if (node.first_child()) {
      node = node.first_child();
      continue;
    }
    while (node && node != top && !node.next_sibling()) node = node.parent();
    // The climb stops at the nearest ancestor with a next sibling. Reaching top ends the walk even
    // when top has siblings of its own, so an element's text never takes in what follows it. For
    // <a><b>x</b><c/></a> walked from a, the visits are b, x and c: from x up to b, across to c,
    // then up to a, where it stops.
    if (!node || node == top) break;
    node = node.next_sibling();
  }
}

void appendText(pugi::xml_node top, std::string& out) {
  forEachDescendant(top, [&](pugi::xml_node n) {
    if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) out += n.value();
  });
}

void collectByName(pugi::xml_node top, std::string_view name, std::vector<pugi::xml_node>& out) {
  forEachDescendant(top, [&](pugi::xml_node n) {
    if (n.type() == pugi::node_element && name == n.name()) out.push_back(n);
  });
}

}  // namespace

std::string XmlElement::name() const { return valid() ? nodeOf(mNode).name() : std::string(); }

// Looks at direct children only. pugixml does not resolve namespaces, so a prefix is part of the
// name: "item" does not match <x:item>.
XmlElement XmlElement::child(std::string_view name) const {
  if (!valid()) return {};
  for (pugi::xml_node c = nodeOf(mNode).first_child(); c; c = c.next_sibling()) {
    if (c.type() == pugi::node_element && name == c.name()) return XmlElement(mDocument, c.internal_object());
  }
  return {};
}

std::vector<XmlElement> XmlElement::children() const {
  std::vector<XmlElement> out;
  if (!valid()) return out;
  for (pugi::xml_node c = nodeOf(mNode).first_child(); c; c = c.next_sibling()) {
    if (c.type() == pugi::node_element) out.push_back(XmlElement(mDocument, c.internal_object()));
  }
  return out;
}

std::string XmlElement::text() const {
  std::string out;
  if (valid()) appendText(nodeOf(mNode), out);
  return out;
}

std::optional<std::string> XmlElement::attribute(std::string_view name) const {
  if (!valid()) return std::nullopt;
  // An attribute written with an empty value gives an empty string, while a missing one gives
  // nullopt. If a name is repeated, the first one wins.
  for (pugi::xml_attribute a = nodeOf(mNode).first_attribute(); a; a = a.next_attribute()) {
    if (name == a.name()) return std::string(a.value());
  }
  return std::nullopt;
}

std::vector<std::pair<std::string, std::string>> XmlElement::attributes() const {
  std::vector<std::pair<std::string, std::string>> out;
  if (!valid()) return out;
  for (pugi::xml_attribute a = nodeOf(mNode).first_attribute(); a; a = a.next_attribute()) {
    out.emplace_back(a.name(), a.value());
  }
  return out;
}

XmlElement XmlElement::parent() const {
  if (!valid()) return {};
  pugi::xml_node up = nodeOf(mNode).parent();
  // The root element's parent is pugixml's document node, which is not an element; the type test
  // turns it into an empty handle.
  return up && up.type() == pugi::node_element ? XmlElement(mDocument, up.internal_object()) : XmlElement();
}

long long XmlElement::sourceOffset() const {
  if (!valid()) return -1;
  // pugixml gives the offset of the name; the tag's "<" is one before it.
  const std::ptrdiff_t offset = nodeOf(mNode).offset_debug();
  // In <a><b/></a> the name b is at offset 4, so its tag starts at 3. An unknown offset comes back
  // from pugixml as -1 and stays -1.
  return offset > 0 ? static_cast<long long>(offset) - 1 : -1;
}

XmlElement XmlDocument::root() const {
  if (empty()) return {};
  pugi::xml_node element = mDocument->document_element();
  return element ? XmlElement(mDocument, element.internal_object()) : XmlElement();
}

std::vector<XmlElement> XmlDocument::elementsByTagName(std::string_view name) const {
  std::vector<XmlElement> out;
  if (empty()) return out;
  std::vector<pugi::xml_node> nodes;
  // The search starts at the document node, so the root element can match too.
  collectByName(*mDocument, name, nodes);
  out.reserve(nodes.size());
  for (pugi::xml_node n : nodes) out.push_back(XmlElement(mDocument, n.internal_object()));
  return out;
}

XmlElement XmlDocument::firstElementByTagName(std::string_view name) const {
  if (empty()) return {};
  pugi::xml_node found;
  forEachDescendant(*mDocument, [&](pugi::xml_node n) {
    // The walk cannot be stopped early, so the test on found keeps later matches from replacing
    // the first.
    if (!found && n.type() == pugi::node_element && name == n.name()) found = n;
  });
  return found ? XmlElement(mDocument, found.internal_object()) : XmlElement();
}

// load_buffer parses its own copy of the bytes, so the text need not outlive this call.
XmlParseResult parseXml(std::string_view text) {
  XmlParseResult result;
  auto document = std::make_shared<pugi::xml_document>();
  // Whitespace-only text is kept so that an element's text reads as written.
  pugi::xml_parse_result parsed =
      document->load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_ws_pcdata, pugi::encoding_utf8);
  if (!parsed) {
    result.error = std::string(parsed.description()) + " at offset " + std::to_string(parsed.offset);
    return result;
  }
  if (!document->document_element()) {
    result.error = "no root element";
    return result;
  }
  result.document.mDocument = std::move(document);
  return result;
}

}  // namespace engine
