// WAV decoding, file loading with a silent stand-in for failures, and the clip cache.
// Every read of a WAV is checked against the bytes actually present: chunk sizes
// come from the file and are not trusted.
#include "engine/audio/audio_clip.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/log.h"

namespace engine {
namespace {

// Turns sound files into AudioClip objects and keeps the opened ones by path. Bytes go through
// decodeClip, which picks a decoder by the first four bytes; a decoder reports failure as null
// plus a reason, and the file-level functions turn that into a logged silent clip. loadClipFile
// decodes everything at once, while openClipFile keeps Ogg data encoded and decides whether it
// will be streamed. ClipCache sits on top of openClipFile and guards its map with a mutex that is
// not held while a file is being opened.
uint16_t readU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
// Each byte is widened to unsigned before shifting; a top byte of 0x80 or more shifted by 24 as a
// plain int would run into the sign bit.
uint32_t readU32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;
constexpr uint32_t kMaxSampleRate = 768000;

struct WavFormat {
  uint16_t format = 0;
  uint16_t channels = 0;
  uint32_t sampleRate = 0;
  uint16_t blockAlign = 0;
  uint16_t bitsPerSample = 0;
};

// Fills fmt and accepts only layouts decodeSample can read. Once it returns true, channels is 1 or
// 2, the rate is not zero and blockAlign is at least 1, which decodeWav relies on when it divides.
// On false, fmt may be partly filled.
bool parseFormat(const uint8_t* p, uint32_t size, WavFormat& fmt, std::string& error) {
  if (size < 16) {
    error = "fmt chunk is " + std::to_string(size) + " bytes, needs at least 16";
    return false;
  }
  fmt.format = readU16(p);
  fmt.channels = readU16(p + 2);
  fmt.sampleRate = readU32(p + 4);
  // The four bytes at offset 8, the byte rate, are skipped because nothing here needs them.
  fmt.blockAlign = readU16(p + 12);
  fmt.bitsPerSample = readU16(p + 14);
  if (fmt.format == kFormatExtensible) {
    // The real format is the first two bytes of the sub-format GUID.
    if (size < 40) {
      error = "extensible fmt chunk is " + std::to_string(size) + " bytes, needs 40";
      return false;
    }
    fmt.format = readU16(p + 24);
  }
  if (fmt.format != kFormatPcm && fmt.format != kFormatFloat) {
    error = "unsupported sample format " + std::to_string(fmt.format) + " (only PCM and float)";
    return false;
  }
  if (fmt.channels != 1 && fmt.channels != 2) {
    error = "unsupported channel count " + std::to_string(fmt.channels) + " (mono or stereo only)";
    return false;
  }
  if (fmt.sampleRate == 0 || fmt.sampleRate > kMaxSampleRate) {
    error = "implausible sample rate " + std::to_string(fmt.sampleRate);
    return false;
  }
  const bool pcmOk = fmt.format == kFormatPcm && (fmt.bitsPerSample == 8 || fmt.bitsPerSample == 16 ||
                                                  fmt.bitsPerSample == 24 || fmt.bitsPerSample == 32);
  const bool floatOk = fmt.format == kFormatFloat && fmt.bitsPerSample == 32;
  if (!pcmOk && !floatOk) {
    error = "unsupported bits per sample " + std::to_string(fmt.bitsPerSample);
    return false;
  }
  // Stereo 16-bit must state 2 * (16 / 8) = 4 bytes per frame. decodeWav steps through samples
  // with no gaps, so a padded layout would be read at the wrong offsets.
  if (fmt.blockAlign != fmt.channels * (fmt.bitsPerSample / 8)) {
    error = "block align " + std::to_string(fmt.blockAlign) + " does not match the sample layout";
    return false;
  }
  return true;
}

// Reads one little-endian sample at p. Integer formats are divided by their negative full scale,
// so they land in -1 up to just below 1; float samples are passed on unscaled.
float decodeSample(const uint8_t* p, const WavFormat& fmt) {
  if (fmt.format == kFormatFloat) {
    float v;
    // Copied rather than cast, since p has no guaranteed alignment for a float.
    std::memcpy(&v, p, sizeof v);
    return std::isfinite(v) ? v : 0.0f;  // a NaN would poison every voice it is mixed with
  }
  switch (fmt.bitsPerSample) {
    // 8-bit WAV samples are unsigned with silence at 128: 0 gives -1, 128 gives 0, 255 gives about
    // 0.992.
    case 8: return (static_cast<int>(p[0]) - 128) / 128.0f;
    case 16: return static_cast<int16_t>(readU16(p)) / 32768.0f;
    case 24: {
      // The three bytes go into the top of the word so that their sign bit becomes the sign of the
      // int32; the shift back by 8 then keeps it. FF FF FF becomes 0xFFFFFF00, then -1.
      int32_t v = static_cast<int32_t>(static_cast<uint32_t>(p[0]) << 8 | static_cast<uint32_t>(p[1]) << 16 |
                                       static_cast<uint32_t>(p[2]) << 24);
      return static_cast<float>(v >> 8) / 8388608.0f;
    }
    default: return static_cast<float>(static_cast<int32_t>(readU32(p))) / 2147483648.0f;
  }
}

}  // namespace

// Walks the chunk list once, remembering the format and where the sound data lies, and decodes
// only after the walk. The two chunks may therefore come in either order, and unknown chunks are
// stepped over.
ClipPtr decodeWav(std::span<const uint8_t> bytes, const std::string& name, std::string& error) {
  if (bytes.size() < 12) {
    error = "file is " + std::to_string(bytes.size()) + " bytes, too short for a RIFF header";
    return nullptr;
  }
  const uint8_t* base = bytes.data();
  if (std::memcmp(base, "RIFF", 4) != 0 || std::memcmp(base + 8, "WAVE", 4) != 0) {
    error = "not a RIFF/WAVE file";
    return nullptr;
  }
  // The RIFF size may only shrink what we look at, never extend it past the file.
  const size_t riffEnd = std::min<size_t>(bytes.size(), 8 + static_cast<size_t>(readU32(base + 4)));

  WavFormat fmt;
  bool haveFormat = false;
  const uint8_t* data = nullptr;
  size_t dataSize = 0;
  size_t pos = 12;
  // Needs room for a whole 8-byte chunk header, so a few stray bytes at the end are ignored. A
  // RIFF size too small for any chunk skips the loop and ends in the "no fmt chunk" error.
  while (pos + 8 <= riffEnd) {
    const uint8_t* chunk = base + pos;
    const uint32_t chunkSize = readU32(chunk + 4);
    const size_t bodyStart = pos + 8;
    // Compares against the bytes left instead of adding chunkSize to a position, so a huge size
    // cannot wrap around. The loop condition keeps bodyStart at or below riffEnd, so the
    // subtraction cannot go negative.
    if (chunkSize > riffEnd - bodyStart) {
      error = "chunk '" + std::string(reinterpret_cast<const char*>(chunk), 4) + "' claims " +
              std::to_string(chunkSize) + " bytes but only " + std::to_string(riffEnd - bodyStart) + " remain";
      return nullptr;
    }
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (!parseFormat(base + bodyStart, chunkSize, fmt, error)) return nullptr;
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0 && data == nullptr) {
      data = base + bodyStart;
      dataSize = chunkSize;
    }
    // A 5-byte body moves the position on by 6. If the padding byte is absent at the end of the
    // file, pos passes riffEnd by one and the loop simply ends.
    pos = bodyStart + chunkSize + (chunkSize & 1u);  // chunks are padded to even sizes
  }
  if (!haveFormat) {
    error = "no fmt chunk";
    return nullptr;
  }
  if (data == nullptr) {
    error = "no data chunk";
    return nullptr;
  }

  auto clip = std::make_shared<AudioClip>();
  clip->name = name;
  clip->sampleRate = static_cast<int>(fmt.sampleRate);
  clip->channels = fmt.channels;
  const size_t bytesPerSample = fmt.bitsPerSample / 8;
  // With 4-byte frames, 1003 data bytes give 250 frames. An empty data chunk is valid and gives a
  // clip of length 0.
  const size_t frames = dataSize / fmt.blockAlign;  // a trailing partial frame is dropped
  clip->samples.resize(frames * fmt.channels);
  for (size_t i = 0; i < clip->samples.size(); ++i) clip->samples[i] = decodeSample(data + i * bytesPerSample, fmt);
  return clip;
}

ClipPtr decodeClip(std::span<const uint8_t> bytes, const std::string& name, std::string& error) {
  if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0) return decodeOggVorbis(bytes, name, error);
  if (bytes.size() >= 4 && std::memcmp(bytes.data(), "RIFF", 4) == 0) return decodeWav(bytes, name, error);
  error = "neither a WAV nor an Ogg file";
  return nullptr;
}

ClipPtr makeSilentClip(const std::string& name, int64_t frames, int sampleRate) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = name;
  clip->sampleRate = sampleRate;
  clip->channels = 1;
  clip->samples.assign(static_cast<size_t>(std::max<int64_t>(frames, 0)), 0.0f);
  return clip;
}

namespace {

// The silent clip comes back as a pointer to const, so it is copied to set the path and the
// failure flag.
ClipPtr failedClip(const std::filesystem::path& path, const std::string& why) {
  log::warning("sound " + path.string() + ": " + why + "; playing silence instead");
  auto silent = std::make_shared<AudioClip>(*makeSilentClip(path.stem().string()));
  silent->path = path.string();
  silent->loadFailed = true;
  return silent;
}

// An empty file counts as read successfully; it is decodeClip that rejects it, for lacking a known
// magic.
bool readFile(const std::filesystem::path& path, std::vector<uint8_t>& bytes, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot be opened (missing?)";
    return false;
  }
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (in.bad()) {
    error = "read error";
    return false;
  }
  return true;
}

ClipPtr decodeFileBytes(const std::filesystem::path& path, std::span<const uint8_t> bytes) {
  std::string error;
  ClipPtr decoded = decodeClip(bytes, path.stem().string(), error);
  if (!decoded) return failedClip(path, error);
  auto clip = std::const_pointer_cast<AudioClip>(decoded);
  clip->path = path.string();
  return clip;
}

}  // namespace

ClipPtr loadClipFile(const std::filesystem::path& path) {
  std::vector<uint8_t> bytes;
  std::string error;
  if (!readFile(path, bytes, error)) return failedClip(path, error);
  return decodeFileBytes(path, bytes);
}

// Anything that does not start with the Ogg magic is decoded at once, which also gives unknown
// formats their error here. For Ogg only the header is probed, and samples stays empty: the sound
// is reached through encoded.
ClipPtr openClipFile(const std::filesystem::path& path) {
  std::vector<uint8_t> bytes;
  std::string error;
  if (!readFile(path, bytes, error)) return failedClip(path, error);
  if (bytes.size() < 4 || std::memcmp(bytes.data(), "OggS", 4) != 0) return decodeFileBytes(path, bytes);
  auto clip = std::make_shared<AudioClip>();
  clip->name = path.stem().string();
  clip->path = path.string();
  int64_t frames = 0;
  if (!probeOggVorbis(bytes, clip->sampleRate, clip->channels, frames, error)) return failedClip(path, error);
  // At 44100 Hz, 441000 frames are 10 s and get streamed; 220500 frames are 5 s and will be
  // decoded whole.
  const bool stream = static_cast<double>(frames) / clip->sampleRate > kStreamClipsLongerThanSeconds;
  // Takes over the file's bytes, so this has to come after the probe that reads them.
  clip->encoded = std::make_shared<EncodedAudio>(std::move(bytes), frames, clip->channels, stream);
  return clip;
}

// The key is normalised as text only: "a/../b.wav" and "b.wav" share an entry, but a relative and
// an absolute path to one file do not.
ClipPtr ClipCache::get(const std::filesystem::path& path) {
  const std::string key = path.lexically_normal().string();
  {
    std::lock_guard lock(mutex_);
    if (auto it = clips_.find(key); it != clips_.end()) return it->second;
  }
  // Open outside the lock; if two threads race, the first stored clip wins.
  ClipPtr clip = openClipFile(path);
  std::lock_guard lock(mutex_);
  // emplace leaves an existing entry alone, so a thread that lost the race drops its own clip and
  // returns the stored one. All callers end up sharing one object.
  return clips_.emplace(key, std::move(clip)).first->second;
}

// Clips still held elsewhere stay alive through their shared pointers; the next get() opens the
// file again.
void ClipCache::clear() {
  std::lock_guard lock(mutex_);
  clips_.clear();
}

size_t ClipCache::size() const {
  std::lock_guard lock(mutex_);
  return clips_.size();
}

ClipCache& ClipCache::shared() {
  static ClipCache cache;
  return cache;
}

}  // namespace engine
