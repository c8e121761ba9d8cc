// Sound clips: decoded PCM held as interleaved float samples at the clip's own
// rate, loaded from WAV or Ogg Vorbis files, and a cache that loads each path once.
// Owned by the engine's audio layer; the mixer resamples clips to its output rate.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

struct AudioClip {
  std::string name;           // the file's stem ("button_click"), or what the caller chose
  std::string path;           // where it was loaded from; empty for clips built in memory
  int sampleRate = 48000;     // frames per second
  int channels = 1;           // 1 (mono) or 2 (stereo, left first)
  std::vector<float> samples; // interleaved, nominally -1..1
  bool loadFailed = false;    // true for the silent stand-in of a missing or broken file

  int64_t frameCount() const { return channels > 0 ? static_cast<int64_t>(samples.size()) / channels : 0; }
  // Length in seconds at the clip's own rate.
  double length() const { return sampleRate > 0 ? static_cast<double>(frameCount()) / sampleRate : 0.0; }
};

using ClipPtr = std::shared_ptr<const AudioClip>;

// Decoders for bytes in memory. On malformed input they return null and put a
// one-line reason into `error`; they never read outside `bytes`.
ClipPtr decodeWav(std::span<const uint8_t> bytes, const std::string& name, std::string& error);
ClipPtr decodeOggVorbis(std::span<const uint8_t> bytes, const std::string& name, std::string& error);
// Chooses the decoder by the leading magic ("RIFF" or "OggS").
ClipPtr decodeClip(std::span<const uint8_t> bytes, const std::string& name, std::string& error);

// A clip of `frames` silent mono frames (zero frames gives a clip of length 0).
ClipPtr makeSilentClip(const std::string& name, int64_t frames = 0, int sampleRate = 48000);

// Loads a file. A missing or unreadable file, or one that fails to decode, is
// logged with its path and gives a silent clip (loadFailed set), so callers
// never have to handle a null clip.
ClipPtr loadClipFile(const std::filesystem::path& path);

// Loads each path once; a path that failed is remembered, so its problem is
// logged once rather than on every request. Safe to use from several threads.
class ClipCache {
 public:
  ClipPtr get(const std::filesystem::path& path);
  void clear();
  size_t size() const;

  // The process-wide cache the game loads its sounds through.
  static ClipCache& shared();

 private:
  mutable std::mutex mutex_;
  std::unordered_map<std::string, ClipPtr> clips_;
};

}  // namespace engine
