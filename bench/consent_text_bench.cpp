// The cost of fitting the maker's fetched consent wording onto a panel: word
// wrapping measures each candidate line, so a long text means many text
// measurements on the frame the reply arrives. Measured with a cold text
// cache (a fresh wording) and a warm one (the same wording again).
#include <benchmark/benchmark.h>
#include <string>

#include "engine/render/text.h"
#include "engine/render/text_label.h"
#include "engine/world.h"
#include "game/consent/consent_text_layout.h"

namespace {

std::string Wording(std::size_t characters) {
  const std::string sentence = "Our partners may use data from this device to choose the ads you see. ";
  std::string text;
  while (text.size() + sentence.size() <= characters) text += sentence;
  return text;
}

void FitOnce(benchmark::State& state, bool coldCache) {
  engine::World world;
  engine::SceneObject* o = world.createObject("Text");
  auto* label = o->addComponent<engine::TextLabel>();
  label->characterSize = 0.1f;
  auto* box = o->addComponent<TextBox>();
  box->width = 8;
  box->height = 2.3f;
  const std::string text = Wording(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    if (coldCache) {
      state.PauseTiming();
      engine::clearTextCache();
      state.ResumeTiming();
    }
    consent_text_layout::SetFittedText(*label, text);
    benchmark::DoNotOptimize(label->text.data());
  }
}

void BM_FitConsentTextCold(benchmark::State& state) { FitOnce(state, true); }
void BM_FitConsentTextWarm(benchmark::State& state) { FitOnce(state, false); }

BENCHMARK(BM_FitConsentTextCold)->Arg(200)->Arg(1200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FitConsentTextWarm)->Arg(200)->Arg(1200)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
