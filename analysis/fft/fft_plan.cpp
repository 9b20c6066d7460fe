#include "fft/fft_plan.h"

#include "angles.h"
#include "fft/split_spectrum.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <mutex>
#include <new>

namespace {

int log2Exact(int n)
{
    int bits = 0;
    while ((1 << bits) < n)
        ++bits;
    return bits;
}

bool isTransformLength(int n) { return n >= 4 && n <= (1 << 30) && (n & (n - 1)) == 0; }

struct FftwFree
{
    void operator()(void* p) const { fftw_free(p); }
};
using RealArray = std::unique_ptr<double[], FftwFree>;
using ComplexArray = std::unique_ptr<fftw_complex[], FftwFree>;

// A real array and a complex one (interleaved, the layout FFTW's fastest
// kernels work on) of n values each.
struct Workspace
{
    std::size_t capacity = 0;
    RealArray real;
    ComplexArray complex;

    bool reserve(std::size_t n)
    {
        if (n <= capacity)
            return true;
        RealArray r(fftw_alloc_real(n));
        ComplexArray c(fftw_alloc_complex(n));
        if (!r || !c)
            return false;
        real = std::move(r);
        complex = std::move(c);
        capacity = n;
        return true;
    }
};

// The calling thread's workspace with room for n points, null when memory ran
// out. Grows to the longest transform the thread runs, then stays: no
// allocation per call.
Workspace* workspaceFor(int n)
{
    thread_local Workspace workspace;
    return workspace.reserve(static_cast<std::size_t>(n)) ? &workspace : nullptr;
}

// FFTW's planner is not safe to call from two threads at once; execution is.
// Recursive, because a plan that failed is destroyed while the lock is held.
std::recursive_mutex& plannerMutex()
{
    static std::recursive_mutex mutex;
    return mutex;
}

// Plans are made for arrays with FFTW's own alignment, the alignment of every
// workspace. Estimated, not measured: planning then costs next to nothing,
// so the first analysis of a sound does not wait for it.
constexpr unsigned kPlanFlags = FFTW_ESTIMATE;

// The n real samples x[m] as the n/2 complex points x[2m] + i x[2m+1]: the
// layout of an fftw_complex array.
fftw_complex* asComplex(double* x) { return reinterpret_cast<fftw_complex*>(x); }

// x[m] * window[m] (window null: all ones) into in[0 ... n).
void windowed(const double* x, const double* window, int n, double* in)
{
    if (window != nullptr) {
        for (int m = 0; m < n; ++m)
            in[m] = window[m] * x[m];
    } else {
        std::copy(x, x + n, in);
    }
}

// The bins of a split as scale * X[k] in re[k], im[k].
struct ScaledBins
{
    double* re;
    double* im;
    double scale;

    template <class V>
    [[gnu::always_inline]] void operator()(int k, V r, V i) const
    {
        storeVector(re + k, r * scale);
        storeVector(im + k, i * scale);
    }
};

// The bins of a split added to power[k] as scale * |X[k]|^2, bin 0 left out.
struct AddedPowers
{
    double* power;
    double scale;

    template <class V>
    [[gnu::always_inline]] void operator()(int k, V r, V i) const
    {
        if (k > 0)
            storeVector(power + k, loadVector<V>(power + k) + scale * (r * r + i * i));
    }
};

} // namespace

FftPlan::FftPlan(int n) : m_n(n), m_cos(n / 4 + 1), m_sin(n / 4 + 1)
{
    Workspace w;
    if (!w.reserve(static_cast<std::size_t>(n)))
        return;
    fftw_complex* const z = w.complex.get();
    m_complex = fftw_plan_dft_1d(n, z, z, FFTW_FORWARD, kPlanFlags);
    m_half = fftw_plan_dft_1d(n / 2, asComplex(w.real.get()), z, FFTW_FORWARD, kPlanFlags);
    m_realInverse = fftw_plan_dft_c2r_1d(n, z, w.real.get(), kPlanFlags);
    for (int k = 0; k <= n / 4; ++k) {
        m_cos[k] = std::cos(kTwoPi * k / n);
        m_sin[k] = std::sin(kTwoPi * k / n);
    }
}

FftPlan::~FftPlan()
{
    const std::lock_guard<std::recursive_mutex> lock(plannerMutex());
    for (fftw_plan plan : {m_complex, m_half, m_realInverse}) {
        if (plan != nullptr)
            fftw_destroy_plan(plan);
    }
}

bool FftPlan::planned() const
{
    return m_complex != nullptr && m_half != nullptr && m_realInverse != nullptr;
}

const FftPlan* FftPlan::forLength(int n)
{
    if (!isTransformLength(n))
        return nullptr;
    // Every transform asks for its plan, on every thread of a run: a plan
    // once made is found without the lock, which only its making takes.
    // The mutex first: made before the plans, it is destroyed after them, and
    // their destructors still take it.
    std::recursive_mutex& mutex = plannerMutex();
    static std::array<std::unique_ptr<const FftPlan>, 31> plans;
    static std::array<std::atomic<const FftPlan*>, 31> made{};
    std::atomic<const FftPlan*>& found = made[log2Exact(n)];
    if (const FftPlan* const plan = found.load(std::memory_order_acquire))
        return plan;
    const std::lock_guard<std::recursive_mutex> lock(mutex);
    std::unique_ptr<const FftPlan>& plan = plans[log2Exact(n)];
    if (!plan) {
        try {
            std::unique_ptr<const FftPlan> fresh(new FftPlan(n));
            if (!fresh->planned())
                return nullptr;
            plan = std::move(fresh);
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
        found.store(plan.get(), std::memory_order_release);
    }
    return plan.get();
}

// The inverse is the forward transform with real and imaginary parts swapped
// on both sides.
bool FftPlan::transform(double* re, double* im, bool inverse) const
{
    Workspace* const w = workspaceFor(m_n);
    if (w == nullptr)
        return false;
    fftw_complex* const z = w->complex.get();
    const int r = inverse ? 1 : 0, i = 1 - r;
    for (int k = 0; k < m_n; ++k) {
        z[k][r] = re[k];
        z[k][i] = im[k];
    }
    fftw_execute_dft(m_complex, z, z);
    for (int k = 0; k < m_n; ++k) {
        re[k] = z[k][r];
        im[k] = z[k][i];
    }
    return true;
}

double* FftPlan::realInput() const
{
    Workspace* const w = workspaceFor(m_n);
    return w != nullptr ? w->real.get() : nullptr;
}

const fftw_complex* FftPlan::halfSpectrum() const
{
    Workspace* const w = workspaceFor(m_n);
    if (w == nullptr)
        return nullptr;
    fftw_complex* const z = w->complex.get();
    fftw_execute_dft(m_half, asComplex(w->real.get()), z);
    return z;
}

bool FftPlan::realForward(const double* x, const double* window, double scale, double* re,
                          double* im) const
{
    double* const in = realInput();
    if (in == nullptr)
        return false;
    windowed(x, window, m_n, in);
    const fftw_complex* const z = halfSpectrum();
    if (z == nullptr)
        return false;
    // The split gives 2 X.
    splitSpectrum(reinterpret_cast<const double*>(z), m_n, m_cos.data(), m_sin.data(),
                  ScaledBins{re, im, scale / 2});
    return true;
}

bool FftPlan::addRealPower(const double* x, const double* window, double scale,
                           double* power) const
{
    double* const in = realInput();
    if (in == nullptr)
        return false;
    windowed(x, window, m_n, in);
    return addInputPower(scale, power);
}

bool FftPlan::addInputPower(double scale, double* power) const
{
    const fftw_complex* const z = halfSpectrum();
    if (z == nullptr)
        return false;
    // The split gives 2 X, so 4 |X|^2.
    splitSpectrum(reinterpret_cast<const double*>(z), m_n, m_cos.data(), m_sin.data(),
                  AddedPowers{power, scale / 4});
    return true;
}

bool FftPlan::realInverse(const double* re, const double* im, double* x) const
{
    Workspace* const w = workspaceFor(m_n);
    if (w == nullptr)
        return false;
    fftw_complex* const z = w->complex.get();
    const int h = m_n / 2;
    for (int k = 0; k <= h; ++k) {
        z[k][0] = re[k];
        z[k][1] = im[k];
    }
    z[0][1] = 0;
    z[h][1] = 0;
    // Into the caller's array at once where FFTW may write there (aligned as
    // the plan's own arrays were), else through the workspace.
    if (fftw_alignment_of(x) == fftw_alignment_of(w->real.get())) {
        fftw_execute_dft_c2r(m_realInverse, z, x);
        return true;
    }
    fftw_execute_dft_c2r(m_realInverse, z, w->real.get());
    std::copy(w->real.get(), w->real.get() + m_n, x);
    return true;
}
