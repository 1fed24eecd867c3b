// The math library's memos: the logarithms of the incomplete kernels' last arguments, the normalising
// factors of fstu and fsne, the inverse solvers' last brackets and roots, the Poisson deviate's
// constants and the polar method's spare deviate. Each is kept for the last arguments only, marked
// by its valid flag, and written only after a fault-free computation, so a result never depends on
// what came before; the spare is the second half of a pair and so belongs to the random sequence.
#pragma once

namespace tallix {

namespace memos {
void Reset_Incomplete();
void Reset_Distributions();
void Reset_Solvers();
void Reset_Deviates();
}  // namespace memos

// Forgets every memo and the spare deviate, as at start-up (for tests).
inline void Reset_Memos() {
    memos::Reset_Incomplete();
    memos::Reset_Distributions();
    memos::Reset_Solvers();
    memos::Reset_Deviates();
}

}  // namespace tallix
