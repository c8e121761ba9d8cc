// Checks the committed pictures against what the game's code relies on: the face
// names list, 42 same-sized faces per art set with every face telling apart from the
// others (couples included), the pieces of each tile style, and backgrounds that
// repeat without a visible seam.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "support/test_paths.h"

namespace fs = std::filesystem;

namespace {

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // width * height * 4, row by row

  const std::uint8_t* pixel(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
  bool operator==(const Picture& other) const {
    return width == other.width && height == other.height && rgba == other.rgba;
  }
};

// Loads a PNG as straight RGBA; an empty picture (width 0) if it cannot be read.
Picture loadPicture(const fs::path& path) {
  Picture pic;
  SDL_Surface* loaded = IMG_Load(path.string().c_str());
  if (!loaded) return pic;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) return pic;
  pic.width = rgba->w;
  pic.height = rgba->h;
  pic.rgba.resize(static_cast<size_t>(pic.width) * pic.height * 4);
  SDL_LockSurface(rgba);
  for (int y = 0; y < pic.height; ++y) {
    const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch;
    std::copy(row, row + pic.width * 4, pic.rgba.begin() + static_cast<size_t>(y) * pic.width * 4);
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return pic;
}

std::vector<std::string> readLines(const fs::path& path) {
  std::vector<std::string> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

std::string faceFileName(int index) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "face%02d.png", index);
  return buf;
}

// Art sets are the folders under tiles/ that hold a first face picture.
std::vector<fs::path> artSetFolders() {
  std::vector<fs::path> sets;
  for (const auto& entry : fs::directory_iterator(testing_support::assetsDir() / "tiles"))
    if (entry.is_directory() && fs::exists(entry.path() / faceFileName(0))) sets.push_back(entry.path());
  std::sort(sets.begin(), sets.end());
  return sets;
}

int countOpaquePixels(const Picture& pic) {
  int n = 0;
  for (size_t i = 3; i < pic.rgba.size(); i += 4) n += pic.rgba[i] > 128;
  return n;
}

// How much the colour changes across the boundary before column `boundary` (wrapping
// round the picture): the mean over rows of the difference between the average of
// the `band` pixels left of it and the `band` pixels right of it. Averaging a band
// looks past pixel noise to the shading a player would see as a seam.
double boundaryStep(const Picture& pic, int boundary, bool vertical, int band = 4) {
  const int along = vertical ? pic.height : pic.width;
  const int across = vertical ? pic.width : pic.height;
  double sum = 0;
  for (int line = 0; line < across; ++line) {
    double left[3] = {0, 0, 0}, right[3] = {0, 0, 0};
    for (int i = 0; i < band; ++i) {
      const int before = ((boundary - 1 - i) % along + along) % along;
      const int after = (boundary + i) % along;
      const std::uint8_t* a = vertical ? pic.pixel(line, before) : pic.pixel(before, line);
      const std::uint8_t* b = vertical ? pic.pixel(line, after) : pic.pixel(after, line);
      for (int c = 0; c < 3; ++c) {
        left[c] += a[c];
        right[c] += b[c];
      }
    }
    for (int c = 0; c < 3; ++c) sum += std::abs(left[c] - right[c]) / band;
  }
  return sum / (across * 3.0);
}

struct SeamReport {
  double seam[2];          // across the wrap: right edge to left edge, bottom to top
  double largestInner[2];  // the largest step across any boundary inside the picture
};

SeamReport measureSeams(const Picture& pic) {
  SeamReport r{};
  for (int axis = 0; axis < 2; ++axis) {
    const bool vertical = axis == 1;
    const int along = vertical ? pic.height : pic.width;
    r.seam[axis] = boundaryStep(pic, 0, vertical);
    for (int b = 4; b <= along - 4; ++b)
      r.largestInner[axis] = std::max(r.largestInner[axis], boundaryStep(pic, b, vertical));
  }
  return r;
}

// A repeat shows no seam when crossing the edge changes the colour no more than
// crossing some line inside the picture does.
bool tilesSeamlessly(const SeamReport& r) {
  for (int axis = 0; axis < 2; ++axis)
    if (r.seam[axis] > 1.25 * r.largestInner[axis] + 0.5) return false;
  return true;
}

}  // namespace

TEST(ArtAssetsTest, NamesListHoldsTheFortyTwoFacesInOrder) {
  const std::vector<std::string> names = readLines(testing_support::assetsDir() / "tiles" / "names.txt");
  std::vector<std::string> expected;
  for (const char* suit : {"dot", "bamboo", "character"})
    for (int n = 1; n <= 9; ++n) expected.push_back(suit + std::to_string(n));
  for (const char* name : {"windEast", "windSouth", "windWest", "windNorth", "dragonRed", "dragonGreen", "dragonWhite",
                           "season", "season", "season", "season", "plant", "plant", "plant", "plant"})
    expected.push_back(name);
  EXPECT_EQ(names, expected);
}

TEST(ArtAssetsTest, EveryArtSetHasFortyTwoDistinctFacesOfOneSize) {
  const std::vector<fs::path> sets = artSetFolders();
  ASSERT_GE(sets.size(), 3u);
  for (const fs::path& set : sets) {
    SCOPED_TRACE(set.filename().string());
    std::vector<Picture> faces;
    for (int i = 0; i < 42; ++i) {
      faces.push_back(loadPicture(set / faceFileName(i)));
      ASSERT_GT(faces.back().width, 0) << faceFileName(i) << " is missing or unreadable";
      EXPECT_EQ(faces.back().width, faces.front().width) << faceFileName(i);
      EXPECT_EQ(faces.back().height, faces.front().height) << faceFileName(i);
      // A face must show something: at least a twentieth of it is ink.
      EXPECT_GT(countOpaquePixels(faces.back()), faces.back().width * faces.back().height / 20) << faceFileName(i);
    }
    EXPECT_FALSE(fs::exists(set / faceFileName(42))) << "a 43rd picture would not line up with the names";
    // Every face differs from every other one; this also keeps each season and plant
    // apart from its couple partners, which match each other but must still look different.
    for (int i = 0; i < 42; ++i)
      for (int j = i + 1; j < 42; ++j)
        EXPECT_FALSE(faces[i] == faces[j]) << faceFileName(i) << " = " << faceFileName(j);
  }
}

TEST(ArtAssetsTest, SpriteStylesHaveEveryPieceAndOverlaysMatchTheBody) {
  const fs::path styles = testing_support::assetsDir() / "styles";
  for (const char* style : {"ivory", "bamboo"}) {
    SCOPED_TRACE(style);
    const Picture body = loadPicture(styles / style / "tile_body.png");
    ASSERT_GT(body.width, 0);
    for (const char* overlay : {"selected_overlay.png", "cant_select_overlay.png"}) {
      const Picture pic = loadPicture(styles / style / overlay);
      EXPECT_EQ(pic.width, body.width) << overlay;
      EXPECT_EQ(pic.height, body.height) << overlay;
    }
    const Picture inner = loadPicture(styles / style / "tile_inner.png");
    const Picture mask = loadPicture(styles / style / "face_mask.png");
    const Picture shadow = loadPicture(styles / style / "tile_shadow.png");
    ASSERT_GT(inner.width, 0);
    ASSERT_GT(mask.width, 0);
    ASSERT_GT(shadow.width, 0);
    // The face area sits inside the inner panel, which sits inside the body.
    EXPECT_LE(mask.width, inner.width);
    EXPECT_LE(mask.height, inner.height);
    EXPECT_LT(inner.width, body.width);
    EXPECT_LT(inner.height, body.height);
    EXPECT_GT(shadow.width, body.width);
  }
  const Picture texture = loadPicture(styles / "flat" / "tile_texture.png");
  const Picture dark = loadPicture(styles / "flat" / "tile_texture_dark.png");
  ASSERT_GT(texture.width, 0);
  EXPECT_EQ(dark.width, texture.width);
  EXPECT_EQ(dark.height, texture.height);
  EXPECT_FALSE(dark == texture);
}

TEST(ArtAssetsTest, BackgroundsRepeatWithoutVisibleSeams) {
  std::vector<fs::path> pictures;
  for (const auto& entry : fs::directory_iterator(testing_support::assetsDir() / "backgrounds"))
    if (entry.path().extension() == ".png") pictures.push_back(entry.path());
  ASSERT_GE(pictures.size(), 4u);
  for (const fs::path& path : pictures) {
    SCOPED_TRACE(path.filename().string());
    const Picture pic = loadPicture(path);
    ASSERT_GT(pic.width, 1);
    const SeamReport r = measureSeams(pic);
    EXPECT_TRUE(tilesSeamlessly(r)) << "seam x " << r.seam[0] << " (inside at most " << r.largestInner[0]
                                    << "), seam y " << r.seam[1] << " (inside at most " << r.largestInner[1] << ")";
  }
}

TEST(ArtAssetsTest, SeamCheckRejectsAPictureThatDoesNotWrap) {
  // A smooth left-to-right ramp has small steps inside and a jump at the wrap.
  Picture ramp;
  ramp.width = ramp.height = 64;
  ramp.rgba.resize(64 * 64 * 4);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      std::uint8_t* p = &ramp.rgba[(y * 64 + x) * 4];
      p[0] = p[1] = p[2] = static_cast<std::uint8_t>(x * 3);
      p[3] = 255;
    }
  EXPECT_FALSE(tilesSeamlessly(measureSeams(ramp)));

  // A strip cut out of the wood texture keeps its grain but no longer wraps sideways.
  const Picture wood = loadPicture(testing_support::assetsDir() / "backgrounds" / "wood_dark.png");
  ASSERT_GE(wood.width, 200);
  Picture strip;
  strip.width = wood.width - 60;
  strip.height = wood.height;
  for (int y = 0; y < wood.height; ++y)
    strip.rgba.insert(strip.rgba.end(), wood.pixel(30, y), wood.pixel(30, y) + strip.width * 4);
  EXPECT_TRUE(tilesSeamlessly(measureSeams(wood)));
  EXPECT_FALSE(tilesSeamlessly(measureSeams(strip)));
}
