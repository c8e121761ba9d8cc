// Ogg Vorbis decoding through stb_vorbis. Debian ships the implementation as
// stb_vorbis.h; it is compiled here, in this one translation unit only.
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

ClipPtr decodeOggVorbis(std::span<const uint8_t> bytes, const std::string& name, std::string& error) {
  if (bytes.size() < 4 || std::memcmp(bytes.data(), "OggS", 4) != 0) {
    error = "not an Ogg file";
    return nullptr;
  }
  if (bytes.size() > static_cast<size_t>(INT_MAX)) {
    error = "Ogg file too large";
    return nullptr;
  }
  int openError = 0;
  stb_vorbis* vorbis =
      stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &openError, nullptr);
  if (vorbis == nullptr) {
    error = "not a readable Ogg Vorbis stream (stb_vorbis error " + std::to_string(openError) + ")";
    return nullptr;
  }
  const stb_vorbis_info info = stb_vorbis_get_info(vorbis);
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

  auto clip = std::make_shared<AudioClip>();
  clip->name = name;
  clip->sampleRate = static_cast<int>(info.sample_rate);
  clip->channels = info.channels;
  // Decode in blocks rather than trusting the stream's stated length.
  constexpr int kBlockFrames = 4096;
  float block[kBlockFrames * 2];
  for (;;) {
    const int frames = stb_vorbis_get_samples_float_interleaved(vorbis, info.channels, block, kBlockFrames * info.channels);
    if (frames <= 0) break;
    clip->samples.insert(clip->samples.end(), block, block + static_cast<size_t>(frames) * info.channels);
  }
  const int decodeError = stb_vorbis_get_error(vorbis);
  stb_vorbis_close(vorbis);
  if (clip->samples.empty()) {
    error = "Ogg Vorbis stream holds no audio (stb_vorbis error " + std::to_string(decodeError) + ")";
    return nullptr;
  }
  return clip;
}

}  // namespace engine
