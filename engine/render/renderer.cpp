// Drawable registry, sorting and drawing layer names, quad projection.
#include "engine/render/renderer.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/camera.h"
#include "engine/log.h"
#include "engine/scene_object.h"

namespace engine {

namespace {

// `sorting` and `rank` run in parallel, indexed by layer id. An id never changes once given out;
// reordering rewrites only `rank`.
struct LayerNames {
  std::vector<std::string> sorting{"Default"};
  std::vector<int> rank{0};  // by id
  std::array<std::string, 32> drawing{"Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI"};
};
LayerNames& names() {
  static LayerNames n;
  return n;
}

struct Registry {
  std::vector<Drawable*> items;
  // Counts the null entries in `items`, so that compact() can return at once when there are none.
  size_t removed = 0;
};
Registry& registry() {
  // Never destroyed: drawables may outlive static destruction at exit.
  static auto* r = new Registry;
  return *r;
}

}  // namespace

int sortingLayerId(std::string_view name) {
  auto& n = names();
  for (size_t i = 0; i < n.sorting.size(); ++i)
    if (n.sorting[i] == name) return static_cast<int>(i);
  // An unknown name is registered by the lookup itself. Both vectors must grow together, and the
  // new layer ranks after all existing ones.
  n.sorting.emplace_back(name);
  n.rank.push_back(static_cast<int>(n.rank.size()));
  return static_cast<int>(n.sorting.size() - 1);
}

int sortingLayerRank(int id) {
  const auto& r = names().rank;
  // An id outside the table serves as its own rank.
  return id >= 0 && id < static_cast<int>(r.size()) ? r[id] : id;
}

// With ids Default 0, A 1, B 2 in that rank order, naming {B, Default} gives order [2, 0] and rest
// [1], so the ranks by id become 1, 2, 0. Names repeated in the list count once, at their first
// place.
void defineSortingLayers(const std::vector<std::string>& namesInOrder) {
  std::vector<int> order;
  for (const auto& name : namesInOrder) {
    int id = sortingLayerId(name);
    if (std::find(order.begin(), order.end(), id) == order.end()) order.push_back(id);
  }
  auto& n = names();
  // The rest keep their present relative order.
  std::vector<int> rest;
  for (int id = 0; id < static_cast<int>(n.sorting.size()); ++id)
    if (std::find(order.begin(), order.end(), id) == order.end()) rest.push_back(id);
  // Reads the old ranks, so it has to run before the loop below overwrites them.
  std::sort(rest.begin(), rest.end(), [&](int a, int b) { return n.rank[a] < n.rank[b]; });
  order.insert(order.end(), rest.begin(), rest.end());
  for (size_t r = 0; r < order.size(); ++r) n.rank[order[r]] = static_cast<int>(r);
}

int drawingLayerId(std::string_view name) {
  auto& d = names().drawing;
  for (size_t i = 0; i < d.size(); ++i)
    if (!d[i].empty() && d[i] == name) return static_cast<int>(i);
  // Reached only when no layer has the name.
  for (size_t i = 8; i < d.size(); ++i)
    if (d[i].empty()) {
      d[i] = std::string(name);
      return static_cast<int>(i);
    }
  log::error("no drawing layer left for " + std::string(name));
  // layerBit() turns this -1 into an empty mask.
  return -1;
}

bool MaskArea::affects(int layer, int order) const {
  if (!customRange) return true;
  // Pairs compare by layer first, then by order: with back (1, 5) and front (2, 0), (1, 9) is
  // inside and (2, 1) is not.
  auto key = [](int l, int o) { return std::pair{l, o}; };
  // Both ends belong to the range, so a face drawn at the mask's back order is clipped by it.
  return key(backLayer, backOrder) <= key(layer, order) && key(layer, order) <= key(frontLayer, frontOrder);
}

// Camera, list and masks are held by reference and must outlive the context, while the matrix and
// pixel rectangle are fixed here for all its quads.
RenderContext::RenderContext(const Camera& camera, DrawList& list, const std::vector<MaskArea>& masks)
    : camera_(camera),
      list_(list),
      masks_(masks),
      viewProjection_(camera.viewProjection()),
      pixelRect_(camera.pixelRect()) {}

bool RenderContext::addQuad(const Mat4& model, const std::array<Vec3, 4>& corners, const std::array<Vec2, 4>& uvs,
                            const QuadStyle& st) {
  const Mat4 mvp = viewProjection_ * model;
  DrawQuad q;
  float depthSum = 0;
  for (int i = 0; i < 4; ++i) {
    float d;
    // One corner that fails to project drops the whole quad; nothing has been added to the list
    // yet.
    if (!projectToScreen(mvp, pixelRect_, corners[i], q.corners[i], d)) return false;
    depthSum += d;
  }
  if (st.cullBackFaces) {
    // Twice the signed area by the shoelace sum: the corners (0,0), (1,0), (1,1), (0,1) give 2,
    // the reverse order -2. Edge-on quads give 0 and are dropped as well.
    float area = 0;
    for (int i = 0; i < 4; ++i) {
      const Vec2& a = q.corners[i];
      const Vec2& b = q.corners[(i + 1) % 4];
      area += a.x * b.y - b.x * a.y;
    }
    if (area <= 0) return false;
  }
  q.depth = depthSum * 0.25f;
  q.uvs = uvs;
  q.texture = st.texture;
  q.color = st.color;
  // From here on the layer is a rank, no longer an id, which is also what MaskArea::affects()
  // expects.
  q.sortingLayer = sortingLayerRank(st.sortingLayer);
  q.order = st.order;
  q.blend = st.blend;
  if (st.mask == MaskInteraction::VisibleInsideMask) {
    // The mask that covers the quad; a quad under no mask of its range is hidden.
    float x0 = q.corners[0].x, x1 = x0, y0 = q.corners[0].y, y1 = y0;
    for (const auto& c : q.corners) {
      x0 = std::min(x0, c.x);
      x1 = std::max(x1, c.x);
      y0 = std::min(y0, c.y);
      y1 = std::max(y1, c.y);
    }
    const MaskArea* best = nullptr;
    float bestOverlap = 0;
    for (const auto& m : masks_) {
      if (!m.affects(q.sortingLayer, st.order)) continue;
      float w = std::min(x1, m.screen.xMax()) - std::max(x0, m.screen.x);
      float h = std::min(y1, m.screen.yMax()) - std::max(y0, m.screen.y);
      // Overlap is measured on the quad's bounding box. Merely touching a mask does not count, and
      // on a tie the earlier mask stays. Only one mask is kept, so a quad spanning two is clipped
      // to the larger overlap.
      if (w > 0 && h > 0 && w * h > bestOverlap) {
        bestOverlap = w * h;
        best = &m;
      }
    }
    if (!best) return false;
    q.hasMask = true;
    q.mask = best->screen;
  }
  list_.add(q);
  return true;
}

// Projects the point and another one unit above it, and returns their distance on screen; 0 means
// that one of them could not be projected.
float RenderContext::pixelsPerUnitAt(Vec3 world) const {
  Vec2 a, b;
  float d;
  if (!projectToScreen(viewProjection_, pixelRect_, world, a, d)) return 0;
  // Measured along the camera's own up direction so that rotation does not matter.
  Vec3 up = camera_.object().worldMatrix().transformVector({0, 1, 0}).normalized();
  if (!projectToScreen(viewProjection_, pixelRect_, world + up, b, d)) return 0;
  return distance(a, b);
}

Drawable::Drawable() {
  auto& r = registry();
  // The slot is the index this drawable is about to take, letting the destructor find its entry
  // without a search.
  slot_ = r.items.size();
  r.items.push_back(this);
}

Drawable::~Drawable() {
  auto& r = registry();
  if (slot_ < r.items.size() && r.items[slot_] == this) {
    // Nulled instead of erased, since erasing would shift later entries away from their `slot_`.
    r.items[slot_] = nullptr;
    ++r.removed;
  }
}

const std::vector<Drawable*>& Drawable::all() { return registry().items; }

// Closes the gaps in place, keeping the order: [A, null, C] becomes [A, C] and C's slot goes from
// 2 to 1. Entries move, so it must not run while a loop is walking all().
void Drawable::compact() {
  auto& r = registry();
  if (r.removed == 0) return;
  size_t out = 0;
  for (size_t i = 0; i < r.items.size(); ++i) {
    if (!r.items[i]) continue;
    r.items[i]->slot_ = out;
    r.items[out++] = r.items[i];
  }
  r.items.resize(out);
  r.removed = 0;
}

Bounds Renderer::bounds() const { return {object().position(), {}}; }

// Blend mode and back-face culling keep their defaults; a caller wanting others sets them on the
// result.
RenderContext::QuadStyle Renderer::style(const Texture* texture, Color color) const {
  RenderContext::QuadStyle s;
  s.texture = texture;
  s.color = color;
  s.sortingLayer = sortingLayer;
  s.order = sortingOrder;
  s.mask = maskInteraction;
  return s;
}

Bounds Renderer::boundsOfLocalRect(Vec2 lo, Vec2 hi) const {
  const Mat4& m = object().worldMatrix();
  // Starts from a real corner so that the world origin is not drawn into the box. All four corners
  // are needed because under rotation any of them can be the extreme one.
  Bounds b{m.transformPoint({lo.x, lo.y, 0}), {}};
  b.encapsulate(m.transformPoint({hi.x, lo.y, 0}));
  b.encapsulate(m.transformPoint({hi.x, hi.y, 0}));
  b.encapsulate(m.transformPoint({lo.x, hi.y, 0}));
  return b;
}

}  // namespace engine
