// What one keystroke costs: the deepest chain of nested formatting runs on
// the in-memory field, and the full chain after pasting a text of the edit
// box's maximum length into the real number field (offscreen platform).
#include <benchmark/benchmark.h>

#include <QClipboard>
#include <QGuiApplication>

#include <string>

#include "app/Unit1.h"
#include "entry/tests/memory_field.h"
#include "platform/widgets/application.h"

namespace {

void BM_ChainOfFourRuns(benchmark::State& state) {
  for (auto _ : state) {
    MemoryField field;
    field.kind = kFisica;
    field.text = "123.456.789-01";
    field.caret = 4;
    field.Type('9');
    benchmark::DoNotOptimize(field.text);
    if (field.changes.size() != 4) state.SkipWithError("not the chain of four");
  }
}
BENCHMARK(BM_ChainOfFourRuns);

void BM_PasteMaximumLengthIntoEdit1(benchmark::State& state) {
  TForm1 form;
  const int kind = static_cast<int>(state.range(0));
  QGuiApplication::clipboard()->setText(QString(form.Edit1->maxLength(), u'7'));
  for (auto _ : state) {
    state.PauseTiming();
    form.RadioGroup1->SetItemIndex(-1);
    form.Edit1->clear();
    form.RadioGroup1->SetItemIndex(kind);
    state.ResumeTiming();
    form.Edit1->paste();
    benchmark::DoNotOptimize(form.Edit1->text());
  }
  state.SetLabel(std::to_string(form.Edit1->text().size()) + " characters kept");
}
BENCHMARK(BM_PasteMaximumLengthIntoEdit1)->Arg(-1)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  TApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
