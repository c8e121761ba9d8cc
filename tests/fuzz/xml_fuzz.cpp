// Fuzz target: the XML layer over pugixml, every query on every element.
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "engine/xml.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  engine::XmlParseResult parsed = engine::parseXml(text);
  if (!parsed.ok()) return 0;
  engine::XmlElement root = parsed.document.root();
  if (!root) std::abort();
  // Breadth first, without recursion, as deep documents are what we look for.
  std::vector<engine::XmlElement> queue{root};
  for (std::size_t i = 0; i < queue.size() && i < 20000; ++i) {
    const engine::XmlElement& e = queue[i];
    const std::string name = e.name();
    (void)e.text();
    (void)e.attribute("id");
    (void)e.child(name);
    const long long offset = e.sourceOffset();
    if (offset >= static_cast<long long>(size)) std::abort();
    if (i > 0 && !e.parent()) std::abort();
    for (const engine::XmlElement& c : e.children()) queue.push_back(c);
  }
  (void)parsed.document.elementsByTagName("layer");
  (void)parsed.document.firstElementByTagName("board");
  return 0;
}
