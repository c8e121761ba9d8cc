// Mixer throughput: the cost of one device block (1024 frames at 48 kHz,
// about 21 ms of sound) with a full effects pool playing, resampled from
// 44.1 kHz at assorted pitches, the cost of decoding a music loop whole, and
// a block of music streamed (decoded as it plays).
#include <benchmark/benchmark.h>
#include <cmath>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/mixer.h"

namespace {

engine::ClipPtr noiseClip(int channels, double seconds) {
  auto clip = std::make_shared<engine::AudioClip>();
  clip->sampleRate = 44100;
  clip->channels = channels;
  clip->samples.resize(static_cast<size_t>(seconds * 44100) * channels);
  uint32_t state = 12345;
  for (float& s : clip->samples) {
    state = state * 1664525u + 1013904223u;
    s = static_cast<float>(state >> 8) / 16777216.0f - 0.5f;
  }
  return clip;
}

void BM_MixBlock(benchmark::State& state) {
  engine::Mixer mixer;
  const int voices = static_cast<int>(state.range(0));
  auto mono = noiseClip(1, 2.0);
  auto stereo = noiseClip(2, 30.0);
  for (int i = 0; i < voices; ++i) {
    engine::VoiceId v = mixer.createVoice();
    mixer.setClip(v, i == 0 ? stereo : mono);
    mixer.setLoop(v, true);
    mixer.setPitch(v, 0.9f + 0.75f * static_cast<float>(i) / static_cast<float>(voices));
    mixer.setVolume(v, 0.5f);
    mixer.play(v);
  }
  std::vector<float> block(1024 * 2);
  for (auto _ : state) {
    mixer.mix(block.data(), 1024);
    benchmark::DoNotOptimize(block.data());
  }
  state.SetItemsProcessed(state.iterations() * 1024);
  state.counters["block_ms_budget"] = 1024.0 / 48.0;  // real time one block lasts
}
BENCHMARK(BM_MixBlock)->Arg(1)->Arg(8)->Arg(33)->Unit(benchmark::kMicrosecond);

void BM_DecodeMusicLoop(benchmark::State& state) {
  for (auto _ : state) {
    engine::ClipPtr clip = engine::loadClipFile(std::string(MAHJONG_ASSETS_DIR) + "/sounds/music_garden.ogg");
    benchmark::DoNotOptimize(clip->samples.data());
  }
}
BENCHMARK(BM_DecodeMusicLoop)->Unit(benchmark::kMillisecond)->Iterations(3);

// One device block of streamed music: the decoding is spread over the blocks.
void BM_MixStreamedMusicBlock(benchmark::State& state) {
  engine::Mixer mixer;
  engine::VoiceId v = mixer.createVoice();
  mixer.setClip(v, engine::openClipFile(std::string(MAHJONG_ASSETS_DIR) + "/sounds/music_garden.ogg"));
  mixer.setLoop(v, true);
  mixer.play(v);
  std::vector<float> block(1024 * 2);
  for (auto _ : state) {
    mixer.mix(block.data(), 1024);
    benchmark::DoNotOptimize(block.data());
  }
  state.counters["block_ms_budget"] = 1024.0 / 48.0;
}
BENCHMARK(BM_MixStreamedMusicBlock)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
