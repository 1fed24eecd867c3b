// The four solved inverses, cold (the parameters alternate between two sets, so no memo ever
// matches) and warm (the same parameters: an exact repeat, or p alternating between two nearby
// values so that each search starts from the other's bracket and root).
#include <benchmark/benchmark.h>

#include "mathlib/distributions.h"
#include "mathlib/fp_faults.h"

namespace tallix {
namespace {

// Calls call(0), call(1), call(0), ... once per iteration.
template <class Call>
void Alternate(benchmark::State& state, Call call) {
    Clear_Fp_Faults();
    int i = 0;
    for (auto _ : state) {
        Real r = call(i);
        benchmark::DoNotOptimize(r);
        i ^= 1;
    }
}

BENCHMARK_CAPTURE(Alternate, ipgam_cold, [](int i) { return fn::ipgam(0.3L, i ? 2.5L : 3.5L); });
BENCHMARK_CAPTURE(Alternate, ipgam_warm_same_p, [](int) { return fn::ipgam(0.3L, 2.5L); });
BENCHMARK_CAPTURE(Alternate, ipgam_warm_other_p, [](int i) { return fn::ipgam(i ? 0.3L : 0.3001L, 2.5L); });

BENCHMARK_CAPTURE(Alternate, ipbet_cold, [](int i) { return fn::ipbet(0.3L, i ? 2.0L : 2.5L, 5.0L); });
BENCHMARK_CAPTURE(Alternate, ipbet_warm_same_p, [](int) { return fn::ipbet(0.3L, 2.0L, 5.0L); });
BENCHMARK_CAPTURE(Alternate, ipbet_warm_other_p, [](int i) { return fn::ipbet(i ? 0.3L : 0.3001L, 2.0L, 5.0L); });

BENCHMARK_CAPTURE(Alternate, ippoi_cold, [](int i) { return fn::ippoi(0.3L, i ? 6.0L : 7.0L); });
BENCHMARK_CAPTURE(Alternate, ippoi_warm_same_p, [](int) { return fn::ippoi(0.3L, 6.0L); });
BENCHMARK_CAPTURE(Alternate, ippoi_warm_other_p, [](int i) { return fn::ippoi(i ? 0.3L : 0.3001L, 6.0L); });

BENCHMARK_CAPTURE(Alternate, ipbin_cold, [](int i) { return fn::ipbin(0.3L, i ? 20.0L : 21.0L, 0.35L); });
BENCHMARK_CAPTURE(Alternate, ipbin_warm_same_p, [](int) { return fn::ipbin(0.3L, 20.0L, 0.35L); });
BENCHMARK_CAPTURE(Alternate, ipbin_warm_other_p, [](int i) { return fn::ipbin(i ? 0.3L : 0.3001L, 20.0L, 0.35L); });

}  // namespace
}  // namespace tallix
