// Clip decoding and loading: every WAV layout the game accepts, malformed files
// rejected without reading past the bytes given, missing files turned into a
// logged silent clip, and the cache loading each path once.
#include "engine/audio/audio_clip.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>

#include "support/test_paths.h"

namespace {

using engine::ClipPtr;

// Builds WAV files in memory, byte by byte, and feeds them to the decoder whole, edited or cut
// short. The put helpers append little-endian fields to a growing buffer, and makeWav assembles
// them into a file whose known samples are compared with the decoded clip. For broken input,
// findTag locates a chunk in a good file and patchU32 overwrites a field there. The Ogg test
// starts from a real sound instead, and the loading tests check the cache and what reaches stderr.
void putU16(std::vector<uint8_t>& b, uint16_t v) {
  b.push_back(v & 0xFF);
  b.push_back(v >> 8);
}
void putU32(std::vector<uint8_t>& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back((v >> (8 * i)) & 0xFF);
}
void putTag(std::vector<uint8_t>& b, const char* tag) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(tag[i]));
}
void patchU32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = (v >> (8 * i)) & 0xFF;
}

// Encodes `samples` (interleaved, -1..1) as a WAV of the given layout.
std::vector<uint8_t> makeWav(const std::vector<float>& samples, int channels, int bits, bool isFloat, int rate = 44100,
                             bool extensible = false) {
  std::vector<uint8_t> data;
  for (float s : samples) {
    if (isFloat) {
      uint32_t u;
      std::memcpy(&u, &s, 4);
      putU32(data, u);
    } else if (bits == 8) {
      // 8-bit WAV is unsigned with silence at 128: 0.5 becomes lround(63.5) + 128 = 192, and -0.5
      // becomes 64.
      data.push_back(static_cast<uint8_t>(std::lround(s * 127.0f) + 128));
    } else {
      // Full scale is the largest positive value of the width, 32767 for 16 bits, so 0.5 is stored
      // as 16384. Double holds the 32-bit scale exactly, which float could not.
      const double scale = std::ldexp(1.0, bits - 1) - 1;
      const int64_t v = std::llround(s * scale);
      for (int i = 0; i < bits / 8; ++i) data.push_back(static_cast<uint8_t>((v >> (8 * i)) & 0xFF));
    }
  }
  std::vector<uint8_t> b;
  putTag(b, "RIFF");
  // Placeholder: the RIFF size is known only once all chunks are in, and patchU32 fills it in at
  // the end.
  putU32(b, 0);
  putTag(b, "WAVE");
  putTag(b, "fmt ");
  // The extensible form adds 24 bytes to the basic 16: a 2-byte extension size, then the 22 bytes
  // it counts (2 + 4 + 16).
  putU32(b, extensible ? 40 : 16);
  putU16(b, extensible ? 0xFFFE : (isFloat ? 3 : 1));
  putU16(b, static_cast<uint16_t>(channels));
  putU32(b, static_cast<uint32_t>(rate));
  putU32(b, static_cast<uint32_t>(rate * channels * bits / 8));
  putU16(b, static_cast<uint16_t>(channels * bits / 8));
  putU16(b, static_cast<uint16_t>(bits));
  if (extensible) {
    putU16(b, 22);
    putU16(b, static_cast<uint16_t>(bits));
    putU32(b, channels == 2 ? 3 : 4);
    putU16(b, isFloat ? 3 : 1);  // sub-format GUID, first two bytes
    for (int i = 0; i < 14; ++i) b.push_back(0);
  }
  // An unknown chunk of odd size, to check padding is honoured.
  putTag(b, "LIST");
  // Says 3 but is followed by 4 bytes, the last being the pad. A reader that skips only 3 would
  // look for the next chunk one byte early and miss "data".
  putU32(b, 3);
  b.insert(b.end(), {'a', 'b', 'c', 0});
  putTag(b, "data");
  putU32(b, static_cast<uint32_t>(data.size()));
  b.insert(b.end(), data.begin(), data.end());
  patchU32(b, 4, static_cast<uint32_t>(b.size() - 8));
  return b;
}

// Scans byte by byte from offset 12, past the RIFF header, so it returns the first place the four
// letters occur, even inside a payload. In a plain makeWav file "fmt " is at 12 and "data" at 48.
size_t findTag(const std::vector<uint8_t>& b, const char* tag) {
  for (size_t i = 12; i + 4 <= b.size(); ++i)
    if (std::memcmp(b.data() + i, tag, 4) == 0) return i;
  return std::string::npos;
}

const std::vector<float> kStereoSamples = {0.0f, 0.5f, -0.5f, 0.25f, 0.99f, -0.99f, -0.125f, 0.75f};

struct WavLayout {
  const char* label;
  int bits;
  bool isFloat;
  bool extensible;
  float tolerance;
};

TEST(WavDecoding, EveryAcceptedLayoutRoundTrips) {
  // The tolerance is wider than one step of the format: 1/100 against 1/127 at 8 bits, 1e-4
  // against 1/32767 at 16. Float samples need no rounding, so they must match exactly.
  const WavLayout layouts[] = {
      {"pcm8", 8, false, false, 1.0f / 100},        {"pcm16", 16, false, false, 1e-4f},
      {"pcm24", 24, false, false, 1e-6f},           {"pcm32", 32, false, false, 1e-6f},
      {"float32", 32, true, false, 0.0f},           {"extensible pcm16", 16, false, true, 1e-4f},
      {"extensible float32", 32, true, true, 0.0f},
  };
  for (const WavLayout& layout : layouts) {
    for (int channels : {1, 2}) {
      SCOPED_TRACE(std::string(layout.label) + (channels == 1 ? " mono" : " stereo"));
      std::string error;
      ClipPtr clip = engine::decodeWav(
          makeWav(kStereoSamples, channels, layout.bits, layout.isFloat, 22050, layout.extensible), "tone", error);
      ASSERT_NE(clip, nullptr) << error;
      EXPECT_EQ(clip->channels, channels);
      EXPECT_EQ(clip->sampleRate, 22050);
      EXPECT_EQ(clip->frameCount(), static_cast<int64_t>(kStereoSamples.size()) / channels);
      EXPECT_EQ(clip->name, "tone");
      ASSERT_EQ(clip->samples.size(), kStereoSamples.size());
      for (size_t i = 0; i < kStereoSamples.size(); ++i)
        EXPECT_NEAR(clip->samples[i], kStereoSamples[i], layout.tolerance);
    }
  }
}

TEST(WavDecoding, LengthIsFramesOverRate) {
  std::string error;
  // 8820 interleaved values are 4410 stereo frames, and 4410 / 44100 = 0.1 s; dividing values
  // instead of frames would give 0.2.
  ClipPtr clip = engine::decodeWav(makeWav(std::vector<float>(4410 * 2, 0.1f), 2, 16, false, 44100), "x", error);
  ASSERT_NE(clip, nullptr) << error;
  EXPECT_DOUBLE_EQ(clip->length(), 0.1);
}

TEST(WavDecoding, NonFiniteFloatSamplesBecomeSilence) {
  std::string error;
  ClipPtr clip = engine::decodeWav(makeWav({NAN, INFINITY, 0.5f}, 1, 32, true), "x", error);
  ASSERT_NE(clip, nullptr) << error;
  // A NaN left in place would fail this comparison too, as NaN equals nothing, itself included.
  EXPECT_EQ(clip->samples, (std::vector<float>{0.0f, 0.0f, 0.5f}));
}

TEST(WavDecoding, MalformedFilesAreRejectedWithAReason) {
  const std::vector<uint8_t> good = makeWav(kStereoSamples, 2, 16, false);
  const size_t fmt = findTag(good, "fmt ");
  const size_t data = findTag(good, "data");
  struct Case {
    const char* label;
    std::vector<uint8_t> bytes;
  };
  auto edited = [&](auto edit) {
    std::vector<uint8_t> b = good;
    edit(b);
    return b;
  };
  // Offsets count from the chunk's tag: from fmt, +4 is the chunk size, +8 the format, +10 the
  // channels, +12 the rate, +20 the block align and +22 the bits per sample. One-byte edits
  // suffice because the high byte of those fields is already 0. The size near 4 GiB probes 32-bit
  // wrap-around: 56 + 0xFFFFFFF0 wraps to 40, which would seem to fit in the 72-byte file.
  const Case cases[] = {
      {"empty", {}},
      {"truncated header", std::vector<uint8_t>(good.begin(), good.begin() + 10)},
      {"header only", std::vector<uint8_t>(good.begin(), good.begin() + 12)},
      {"not RIFF", edited([](auto& b) { std::memcpy(b.data(), "RIFX", 4); })},
      {"not WAVE", edited([](auto& b) { std::memcpy(b.data() + 8, "AVI ", 4); })},
      {"data chunk claims more than the file holds", edited([&](auto& b) { patchU32(b, data + 4, 1u << 30); })},
      {"data chunk size near 4 GiB", edited([&](auto& b) { patchU32(b, data + 4, 0xFFFFFFF0u); })},
      {"fmt chunk claims more than the file holds", edited([&](auto& b) { patchU32(b, fmt + 4, 100000); })},
      {"fmt chunk too short", edited([&](auto& b) { patchU32(b, fmt + 4, 8); })},
      {"file cut inside the data", std::vector<uint8_t>(good.begin(), good.end() - 3)},
      {"no data chunk", std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(data))},
      {"no fmt chunk", edited([&](auto& b) { std::memcpy(b.data() + fmt, "junk", 4); })},
      {"three channels", edited([&](auto& b) { b[fmt + 10] = 3; })},
      {"12 bits per sample", edited([&](auto& b) { b[fmt + 22] = 12; })},
      {"block align lies", edited([&](auto& b) { b[fmt + 20] = 7; })},
      {"sample rate zero", edited([&](auto& b) { patchU32(b, fmt + 12, 0); })},
      {"compressed format", edited([&](auto& b) { b[fmt + 8] = 2; })},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::string error;
    EXPECT_EQ(engine::decodeWav(c.bytes, "bad", error), nullptr);
    EXPECT_FALSE(error.empty());
  }
}

TEST(WavDecoding, EveryPrefixOfAFileIsHandledSafely) {
  // Run under the sanitizer preset this proves no read past the given bytes.
  const std::vector<uint8_t> good = makeWav(kStereoSamples, 2, 24, false);
  // Stops short of the full 80 bytes, the one length that should decode. Prefixes that end on a
  // chunk boundary, such as 48 bytes, must fail as well.
  for (size_t n = 0; n < good.size(); ++n) {
    std::vector<uint8_t> prefix(good.begin(), good.begin() + static_cast<long>(n));
    std::string error;
    ClipPtr clip = engine::decodeWav(prefix, "cut", error);
    EXPECT_EQ(clip, nullptr) << "prefix of " << n << " bytes";
  }
}

TEST(OggDecoding, GarbageAndCutStreamsNeverCrash) {
  // A real stream from the game's sounds, cut and corrupted.
  std::ifstream in(testing_support::assetsDir() / "sounds" / "win_jingle.ogg", std::ios::binary);
  ASSERT_TRUE(in) << "missing assets/sounds/win_jingle.ogg";
  const std::vector<uint8_t> good((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string error;
  ClipPtr whole = engine::decodeOggVorbis(good, "win", error);
  ASSERT_NE(whole, nullptr) << error;

  for (size_t n : {size_t{0}, size_t{3}, size_t{4}, size_t{27}, size_t{58}, size_t{200}, good.size() / 2}) {
    std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<long>(n));
    ClipPtr clip = engine::decodeOggVorbis(cut, "cut", error);
    // A cut stream may decode to a shorter clip or to none; both are accepted, but not more frames
    // than the whole.
    if (clip) {
      EXPECT_LE(clip->frameCount(), whole->frameCount());
    }
  }
  std::vector<uint8_t> scrambled = good;
  // Leaves the first 100 bytes intact, then changes every 37th byte; XOR with a non-zero value is
  // bound to alter it.
  for (size_t i = 100; i < scrambled.size(); i += 37) scrambled[i] ^= 0x5A;
  ClipPtr clip = engine::decodeOggVorbis(scrambled, "scrambled", error);
  if (clip) {
    for (float s : clip->samples) ASSERT_TRUE(std::isfinite(s));
  }
  EXPECT_EQ(engine::decodeOggVorbis(std::vector<uint8_t>{'O', 'g', 'g', 'S', 0, 0}, "tiny", error), nullptr);
  EXPECT_FALSE(error.empty());
}

TEST(ClipDecoding, ChoosesTheDecoderByMagic) {
  std::string error;
  EXPECT_NE(engine::decodeClip(makeWav({0.1f}, 1, 16, false), "w", error), nullptr) << error;
  EXPECT_EQ(engine::decodeClip(std::vector<uint8_t>{'I', 'D', '3', 4, 0, 0}, "mp3", error), nullptr);
  EXPECT_FALSE(error.empty());
}

TEST(ClipLoading, MissingFileIsLoggedOnceWithItsPathAndPlaysSilence) {
  const auto path = testing_support::freshTempDir("clip") / "no_such_sound.wav";
  engine::ClipCache cache;
  testing::internal::CaptureStderr();
  ClipPtr first = cache.get(path);
  ClipPtr second = cache.get(path);
  const std::string log = testing::internal::GetCapturedStderr();
  ASSERT_NE(first, nullptr);
  // The same pointer: the silent clip is cached like a real one, so the second get has nothing to
  // load or log.
  EXPECT_EQ(first, second);
  EXPECT_TRUE(first->loadFailed);
  EXPECT_EQ(first->frameCount(), 0);
  EXPECT_EQ(first->name, "no_such_sound");
  const size_t at = log.find(path.string());
  ASSERT_NE(at, std::string::npos) << log;
  EXPECT_EQ(log.find(path.string(), at + 1), std::string::npos) << "reported twice: " << log;
}

TEST(ClipLoading, BrokenFileIsLoggedWithTheReasonAndCachedFilesAreShared) {
  const auto dir = testing_support::freshTempDir("clip");
  {
    // The explicit length 12 keeps the zero bytes, at the first of which the string would
    // otherwise end. The header is valid but no chunk follows, hence "no fmt chunk" below. Both
    // streams are temporaries, closed at the end of their statement, so the files are complete
    // before loading.
    std::ofstream(dir / "broken.wav", std::ios::binary) << std::string("RIFF\x04\0\0\0WAVE", 12);
    const auto good = makeWav({0.1f, 0.2f}, 1, 16, false);
    std::ofstream(dir / "good.wav", std::ios::binary)
        .write(reinterpret_cast<const char*>(good.data()), static_cast<std::streamsize>(good.size()));
  }
  engine::ClipCache cache;
  testing::internal::CaptureStderr();
  // Loaded directly, not through the cache, so the size check at the end counts only good.wav.
  ClipPtr broken = engine::loadClipFile(dir / "broken.wav");
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(broken->loadFailed);
  EXPECT_NE(log.find("broken.wav"), std::string::npos);
  EXPECT_NE(log.find("no fmt chunk"), std::string::npos) << log;

  ClipPtr good = cache.get(dir / "good.wav");
  EXPECT_FALSE(good->loadFailed);
  EXPECT_EQ(good->frameCount(), 2);
  EXPECT_EQ(good->path, (dir / "good.wav").string());
  // A different spelling of the same path must find the same entry, so the cache cannot key on the
  // raw string.
  EXPECT_EQ(cache.get(dir / "." / "good.wav"), good);
  EXPECT_EQ(cache.size(), 1u);
}

}  // namespace
