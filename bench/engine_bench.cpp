// The whole path of one line (tokenize, check, parse, evaluate, format) on typical lines, with a count
// of heap allocations: the evaluation path of a line must not allocate at all.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "engine/expression_line.h"
#include "engine/line_store.h"
#include "engine/result_text.h"
#include "mathlib/elementary.h"
#include "numbers/result_format.h"

namespace {

std::atomic<long> Allocations{0};

}  // namespace

[[gnu::noinline]] void* operator new(std::size_t size) {
    Allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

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
        Init_Symbol_Table();
        Restrict_Symbols(EnabledSymbols());
        Probe_Precision();
        Init_Number_Text();
        store = std::make_unique<Line_Store>();
    }
    std::unique_ptr<Line_Store> store;
};

// Enter on one line: Set_Input, Evaluate into t, Edit_Text, Store_Result, the result panel's text.
void BM_Enter(benchmark::State& state) {
    static Session session;
    Line_Store& store = *session.store;
    const std::string line = Lines[state.range(0)];
    state.SetLabel(line);
    const long before = Allocations.load();
    for (auto _ : state) {
        Expression_Line& current = store.Current_Line();
        Set_Input(current, line, static_cast<std::uint16_t>(line.size()));
        const Real v = store.Evaluate(Sym_T);
        const Line_Text shown = Edit_Text(current);
        store.Store_Result(Sym_T, v);
        const auto text = Result_Text(store, FormatDefault, 16);
        benchmark::DoNotOptimize(shown);
        benchmark::DoNotOptimize(text);
    }
    state.counters["allocs_per_line"] =
        benchmark::Counter(static_cast<double>(Allocations.load() - before) / static_cast<double>(state.iterations()));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Enter)->DenseRange(0, std::size(Lines) - 1);

}  // namespace
}  // namespace tallix
