/*
 * Runs real transforms on the shared plan of their length, turning a missing plan into false.
 */
#include "fft/real_fft.h"

#include "fft/fft_plan.h"

namespace {

// Length 4 has a plan too, but is refused here to keep the promised minimum of 8.
const FftPlan* planFor(int n) { return n >= 8 ? FftPlan::forLength(n) : nullptr; }

} // namespace

bool realForward(const double* x, const double* window, int n, double* re, double* im)
{
    const FftPlan* const plan = planFor(n);
    // The analysis's forward scaling (fft/fft_plan.h).
    return plan != nullptr && plan->realForward(x, window, 1.0 / n, re, im);
}

bool realInverse(const double* re, const double* im, int n, double* y)
{
    const FftPlan* const plan = planFor(n);
    return plan != nullptr && plan->realInverse(re, im, y);
}
