// The whole path of one line (tokenize, check, parse, evaluate, format) on typical lines, with a count
// of heap allocations: the evaluation path of a line must not allocate at all.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/char_map.h"
#include "engine/enter.h"
#include "engine/line_store.h"
#include "engine/start_up.h"
#include "tests/support/allocation_counter.h"

namespace tallix {
namespace {

const char* const Lines[] = {
    "2+2",
    "12.5\xD7" "3-4/7",
    "(1.5+2.25)/3^2",
    "2 sin 30+cos(45)",
    "sqr(2)\xD7\xB6",
    "hrs(1,30,36)+ft(5,6)",
    "ln 10/log 10",
    "12\xB0" "30'15\"+5!",
};

struct Session {
    Session() {
        Start_Engine(EnabledSymbols());
        store = std::make_unique<Line_Store>();
    }
    std::unique_ptr<Line_Store> store;
};

// Enter on one line: Set_Input, Evaluate into t, Edit_Text, Store_Result, the result panel's text.
// display: Built as the window runs it, Deferred as tallix-cli without -l does.
void Enter_Lines(benchmark::State& state, Display_Text display) {
    static Session session;
    Line_Store& store = *session.store;
    const std::string line = Lines[state.range(0)];
    std::string label;
    Append_Utf8(line, label);
    state.SetLabel(label);
    const long before = Allocation_Count();
    for (auto _ : state) {
        const Entered entered = Enter_Line(store, line, static_cast<std::uint16_t>(line.size()), Sym_T, Shown_Format{}, display);
        benchmark::DoNotOptimize(entered);
    }
    state.counters["allocs_per_line"] =
        benchmark::Counter(static_cast<double>(Allocation_Count() - before) / static_cast<double>(state.iterations()));
    state.SetItemsProcessed(state.iterations());
}
void BM_Enter(benchmark::State& state) { Enter_Lines(state, Display_Text::Built); }
void BM_Enter_Deferred(benchmark::State& state) { Enter_Lines(state, Display_Text::Deferred); }
BENCHMARK(BM_Enter)->DenseRange(0, std::size(Lines) - 1);
BENCHMARK(BM_Enter_Deferred)->DenseRange(0, std::size(Lines) - 1);

}  // namespace
}  // namespace tallix
