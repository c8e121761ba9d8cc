// Ogg Vorbis decoding through stb_vorbis. Debian ships the implementation as
// stb_vorbis.h; it is compiled here, in this one translation unit only.
#include <algorithm>
#include <climits>
#include <cstring>

#include "engine/audio/audio_clip.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-value"
#pragma GCC diagnostic ignored "-Wunused-variable"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wtype-limits"
#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PUSHDATA_API
#include <stb/stb_vorbis.h>
#pragma GCC diagnostic pop

namespace engine {

namespace {

// Frames asked of the decoder per call. It is also the distance from the start within which seekTo
// rewinds instead of seeking, and 16 times it is how far ahead frame decodes on before it seeks.
constexpr int kBlockFrames = 4096;

// Opens the stream and checks what the mixer can play.
stb_vorbis* openChecked(std::span<const uint8_t> bytes, stb_vorbis_info& info, std::string& error) {
  if (bytes.size() < 4 || std::memcmp(bytes.data(), "OggS", 4) != 0) {
    error = "not an Ogg file";
    return nullptr;
  }
  // stb_vorbis takes the length as an int, so a larger size would not survive the cast below.
  if (bytes.size() > static_cast<size_t>(INT_MAX)) {
    error = "Ogg file too large";
    return nullptr;
  }
  int openError = 0;
  stb_vorbis* vorbis = stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &openError, nullptr);
  if (vorbis == nullptr) {
    error = "not a readable Ogg Vorbis stream (stb_vorbis error " + std::to_string(openError) + ")";
    return nullptr;
  }
  info = stb_vorbis_get_info(vorbis);
  // From here on a failure must close the handle first. A non-null return belongs to the caller,
  // who closes it.
  if (info.channels != 1 && info.channels != 2) {
    stb_vorbis_close(vorbis);
    error = "unsupported channel count " + std::to_string(info.channels) + " (mono or stereo only)";
    return nullptr;
  }
  if (info.sample_rate == 0 || info.sample_rate > 768000) {
    stb_vorbis_close(vorbis);
    error = "implausible sample rate " + std::to_string(info.sample_rate);
    return nullptr;
  }
  return vorbis;
}

// Decodes in blocks rather than trusting the stream's stated length.
std::vector<float> decodeRest(stb_vorbis* vorbis, int channels) {
  std::vector<float> out;
  // Room for two channels is enough because openChecked lets only mono and stereo through.
  float block[kBlockFrames * 2];
  for (;;) {
    // The size passed counts floats, while the result counts frames per channel: a stereo call
    // offers 8192 floats, gets at most 4096 frames, and the insert then appends frames times 2
    // floats.
    const int frames = stb_vorbis_get_samples_float_interleaved(vorbis, channels, block, kBlockFrames * channels);
    if (frames <= 0) break;
    out.insert(out.end(), block, block + static_cast<size_t>(frames) * channels);
  }
  return out;
}

}  // namespace

ClipPtr decodeOggVorbis(std::span<const uint8_t> bytes, const std::string& name, std::string& error) {
  stb_vorbis_info info{};
  stb_vorbis* vorbis = openChecked(bytes, info, error);
  if (!vorbis) return nullptr;
  auto clip = std::make_shared<AudioClip>();
  clip->name = name;
  clip->sampleRate = static_cast<int>(info.sample_rate);
  clip->channels = info.channels;
  clip->samples = decodeRest(vorbis, info.channels);
  // The error must be read before the close frees the decoder. It only goes into the message: a
  // stream that breaks off after some audio still gives a clip with what was decoded.
  const int decodeError = stb_vorbis_get_error(vorbis);
  stb_vorbis_close(vorbis);
  if (clip->samples.empty()) {
    error = "Ogg Vorbis stream holds no audio (stb_vorbis error " + std::to_string(decodeError) + ")";
    return nullptr;
  }
  return clip;
}

bool probeOggVorbis(std::span<const uint8_t> bytes, int& sampleRate, int& channels, int64_t& frames,
                    std::string& error) {
  stb_vorbis_info info{};
  stb_vorbis* vorbis = openChecked(bytes, info, error);
  if (!vorbis) return false;
  sampleRate = static_cast<int>(info.sample_rate);
  channels = info.channels;
  // Takes the length from the stream without decoding it all. The three outputs are already
  // written when a missing length makes the probe return false.
  frames = stb_vorbis_stream_length_in_samples(vorbis);
  stb_vorbis_close(vorbis);
  if (frames <= 0) {
    error = "Ogg Vorbis stream states no length";
    return false;
  }
  return true;
}

// The first caller decodes while other threads asking at the same time wait in call_once. A
// streamed clip, or bytes that fail to open, leave the vector empty, and later calls do not try
// again.
const std::vector<float>& EncodedAudio::pcm() const {
  std::call_once(decodeOnce_, [this] {
    if (streamed_) return;
    std::string error;
    stb_vorbis_info info{};
    if (stb_vorbis* vorbis = openChecked(bytes_, info, error)) {
      pcm_ = decodeRest(vorbis, channels_);
      stb_vorbis_close(vorbis);
    }
  });
  return pcm_;
}

struct ClipStream::Decoder {
  stb_vorbis* vorbis = nullptr;
  ~Decoder() {
    if (vorbis) stb_vorbis_close(vorbis);
  }
};

ClipStream::ClipStream(std::shared_ptr<const EncodedAudio> encoded, int channels)
    : encoded_(std::move(encoded)), decoder_(std::make_unique<Decoder>()), channels_(channels) {
  // One frame of zeros, which frame hands out whenever it has no audio to give, so its callers
  // never get a null pointer.
  silence_.assign(static_cast<size_t>(channels_), 0.0f);
  tail_.assign(static_cast<size_t>(channels_), 0.0f);
  block_.resize(static_cast<size_t>(kBlockFrames) * channels_);
  std::string error;
  stb_vorbis_info info{};
  // stb_vorbis reads from these bytes in place, so encoded_ has to stay held for as long as the
  // decoder is used.
  if (encoded_) decoder_->vorbis = openChecked(encoded_->bytes(), info, error);
  // The buffers are sized for channels_, so a stream with another count is closed and this reader
  // then yields silence.
  if (decoder_->vorbis && info.channels != channels_) {
    stb_vorbis_close(decoder_->vorbis);
    decoder_->vorbis = nullptr;
  }
}

// Defaulted here because deleting decoder_ needs the complete Decoder type.
ClipStream::~ClipStream() = default;

bool ClipStream::decodeBlock() {
  // Keeps the last frame of the outgoing block, so a reader that blends two neighbouring frames
  // can still get the earlier one. After block 0..4095 gives way to the next, frame 4095 comes
  // from tail_.
  if (blockFrames_ > 0) {
    std::copy_n(block_.begin() + static_cast<std::ptrdiff_t>(blockFrames_ - 1) * channels_, channels_, tail_.begin());
    hasTail_ = true;
  }
  // Must add the old count before the decode replaces it. At the end of the stream the count
  // becomes 0 and blockStart_ rests just past the last frame.
  blockStart_ += blockFrames_;
  blockFrames_ =
      stb_vorbis_get_samples_float_interleaved(decoder_->vorbis, channels_, block_.data(), kBlockFrames * channels_);
  if (blockFrames_ < 0) blockFrames_ = 0;
  return blockFrames_ > 0;
}

bool ClipStream::seekTo(int64_t k) {
  // After a jump the saved frame no longer sits just before the block, so both buffers are marked
  // empty.
  hasTail_ = false;
  blockFrames_ = 0;
  // Near the start (a loop coming round) reading on from the start is cheaper than a seek.
  if (k < kBlockFrames) {
    if (!stb_vorbis_seek_start(decoder_->vorbis)) return false;
    blockStart_ = 0;
  } else {
    if (k > static_cast<int64_t>(INT_MAX) || !stb_vorbis_seek(decoder_->vorbis, static_cast<unsigned>(k))) return false;
    blockStart_ = k;
  }
  return true;
}

// Returns channels_ floats inside a reused buffer, so a later call that decodes may overwrite
// them. Negative positions and those past the end give silence.
const float* ClipStream::frame(int64_t k) {
  if (!decoder_->vorbis || k < 0) return silence_.data();
  if (k >= blockStart_ && k < blockStart_ + blockFrames_)
    return block_.data() + static_cast<size_t>(k - blockStart_) * channels_;
  if (hasTail_ && k == blockStart_ - 1) return tail_.data();
  // Behind, or well ahead: seek (sample-exact; seek_frame lands on a packet start); otherwise decode on.
  if (k < blockStart_ || k >= blockStart_ + blockFrames_ + 16 * kBlockFrames) {
    if (!seekTo(k)) return silence_.data();
  }
  while (k >= blockStart_ + blockFrames_)
    if (!decodeBlock()) return silence_.data();
  return block_.data() + static_cast<size_t>(k - blockStart_) * channels_;
}

}  // namespace engine
