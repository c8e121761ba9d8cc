// Sound clips: PCM as interleaved float samples at the clip's own rate, loaded
// from WAV or Ogg Vorbis files, and a cache that loads each path once. Clips the
// game opens keep Ogg files encoded: short ones are decoded on first play, long
// ones (music) are streamed block by block as they play and never held whole.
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

// The bytes of an Ogg Vorbis file behind a clip opened without decoding it.
class EncodedAudio {
 public:
  EncodedAudio(std::vector<uint8_t> bytes, int64_t frames, int channels, bool streamed)
      : bytes_(std::move(bytes)), frames_(frames), channels_(channels), streamed_(streamed) {}
  const std::vector<uint8_t>& bytes() const { return bytes_; }
  int64_t frames() const { return frames_; }  // as the stream states it
  // Streamed clips are read through a ClipStream; the others decode whole.
  bool streamed() const { return streamed_; }
  // The whole decoded PCM, decoded on the first call (from any thread, once).
  // Empty for streamed clips and for streams that turn out unreadable.
  const std::vector<float>& pcm() const;

 private:
  std::vector<uint8_t> bytes_;
  int64_t frames_;
  int channels_;
  bool streamed_;
  mutable std::once_flag decodeOnce_;
  mutable std::vector<float> pcm_;
};

struct AudioClip {
  std::string name;            // the file's stem ("button_click"), or what the caller chose
  std::string path;            // where it was loaded from; empty for clips built in memory
  int sampleRate = 48000;      // frames per second
  int channels = 1;            // 1 (mono) or 2 (stereo, left first)
  std::vector<float> samples;  // interleaved, nominally -1..1; empty while `encoded` holds the sound
  bool loadFailed = false;     // true for the silent stand-in of a missing or broken file
  // Set for a clip opened with openClipFile from an Ogg file.
  std::shared_ptr<const EncodedAudio> encoded;

  int64_t frameCount() const {
    if (encoded) return encoded->frames();
    return channels > 0 ? static_cast<int64_t>(samples.size()) / channels : 0;
  }
  bool streamed() const { return encoded && encoded->streamed(); }
  // The whole PCM: `samples`, or the encoded sound decoded on first use.
  // Empty for a streamed clip (read it through a ClipStream).
  const std::vector<float>& pcm() const { return encoded ? encoded->pcm() : samples; }
  // Length in seconds at the clip's own rate.
  double length() const { return sampleRate > 0 ? static_cast<double>(frameCount()) / sampleRate : 0.0; }
};

using ClipPtr = std::shared_ptr<const AudioClip>;

// Decoders for bytes in memory. On malformed input they return null and put a
// one-line reason into `error`; they never read outside `bytes`.
ClipPtr decodeWav(std::span<const uint8_t> bytes, const std::string& name, std::string& error);
ClipPtr decodeOggVorbis(std::span<const uint8_t> bytes, const std::string& name, std::string& error);
// Reads an Ogg Vorbis stream's header only: rate, channels and stated length.
bool probeOggVorbis(std::span<const uint8_t> bytes, int& sampleRate, int& channels, int64_t& frames,
                    std::string& error);
// Chooses the decoder by the leading magic ("RIFF" or "OggS").
ClipPtr decodeClip(std::span<const uint8_t> bytes, const std::string& name, std::string& error);

// A clip of `frames` silent mono frames (zero frames gives a clip of length 0).
ClipPtr makeSilentClip(const std::string& name, int64_t frames = 0, int sampleRate = 48000);

// Loads and decodes a whole file. A missing or unreadable file, or one that
// fails to decode, is logged with its path and gives a silent clip (loadFailed
// set), so callers never have to handle a null clip.
ClipPtr loadClipFile(const std::filesystem::path& path);
// Clips longer than this are streamed when opened with openClipFile.
constexpr double kStreamClipsLongerThanSeconds = 8.0;
// Opens a file the way the game plays it: WAV decoded at once (they are short),
// Ogg Vorbis only read and its header checked, its sound decoded on first play
// or streamed while playing when longer than kStreamClipsLongerThanSeconds.
// Failures give the same silent stand-in as loadClipFile.
ClipPtr openClipFile(const std::filesystem::path& path);

// Reads a streamed clip in order, block by block, for one playing voice:
// frame(k) decodes forward, or seeks when k lies behind or far ahead. A
// stream that cannot be read, and frames past its end, give silence.
class ClipStream {
 public:
  explicit ClipStream(std::shared_ptr<const EncodedAudio> encoded, int channels);
  ~ClipStream();
  ClipStream(const ClipStream&) = delete;
  ClipStream& operator=(const ClipStream&) = delete;
  // `channels` samples of frame k, valid until the next call.
  const float* frame(int64_t k);

 private:
  bool decodeBlock();
  bool seekTo(int64_t k);
  std::shared_ptr<const EncodedAudio> encoded_;
  struct Decoder;
  std::unique_ptr<Decoder> decoder_;
  int channels_;
  std::vector<float> block_;  // decoded frames from blockStart_
  int64_t blockStart_ = 0;
  int blockFrames_ = 0;
  std::vector<float> tail_;  // the frame just before blockStart_, for interpolation across blocks
  bool hasTail_ = false;
  std::vector<float> silence_;
};

// Opens each path once (openClipFile); a path that failed is remembered, so its problem is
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
