#include "recording/pulse_capture.h"

#include <pulse/pulseaudio.h>

#include <atomic>
#include <cstdint>
#include <vector>

namespace
{

constexpr const char* kClientName = "Koevra";
constexpr const char* kStreamName = "Recording";
// A server that has not answered by then is not usable, and the window that
// waits for it must not hang.
constexpr pa_usec_t kAnswerWait = 5 * PA_USEC_PER_SEC;
// How much sound the server gathers before it sends it: small enough for a
// prompt stop, large enough not to wake the audio thread needlessly often.
// What it sends waits in the stream's buffer, which holds seconds, so a
// reader held up meanwhile loses nothing.
constexpr std::uint32_t kFragmentFrames = 1024;

struct LoopFree
{
    void operator()(pa_threaded_mainloop* loop) const
    {
        pa_threaded_mainloop_stop(loop);
        pa_threaded_mainloop_free(loop);
    }
};

struct ContextEnd
{
    void operator()(pa_context* context) const
    {
        pa_context_set_state_callback(context, nullptr, nullptr);
        pa_context_disconnect(context);
        pa_context_unref(context);
    }
};

struct StreamEnd
{
    void operator()(pa_stream* stream) const
    {
        pa_stream_set_state_callback(stream, nullptr, nullptr);
        pa_stream_set_read_callback(stream, nullptr, nullptr);
        pa_stream_disconnect(stream);
        pa_stream_unref(stream);
    }
};

// Holds the loop's lock: the loop's thread runs no callback meanwhile.
class Locked
{
public:
    explicit Locked(pa_threaded_mainloop* loop) : m_loop(loop) { pa_threaded_mainloop_lock(m_loop); }
    ~Locked() { pa_threaded_mainloop_unlock(m_loop); }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;

private:
    pa_threaded_mainloop* const m_loop;
};

// Wakes whoever waits on the loop, and notes that it did.
struct Alarm
{
    pa_threaded_mainloop* loop;
    bool rang = false;
};

void Ring(pa_mainloop_api*, pa_time_event*, const timeval*, void* alarm)
{
    auto* const a = static_cast<Alarm*>(alarm);
    a->rang = true;
    pa_threaded_mainloop_signal(a->loop, 0);
}

// The capture formats, all of which the server delivers as they are.
pa_sample_format_t PulseFormatOf(const SoundFormat& format)
{
    if (format.bitsPerSample == 8)
        return PA_SAMPLE_U8;
    if (format.bitsPerSample == 16)
        return format.littleEndian ? PA_SAMPLE_S16LE : PA_SAMPLE_S16BE;
    return format.littleEndian ? PA_SAMPLE_S32LE : PA_SAMPLE_S32BE;
}

class PulseCapture final : public CaptureDevice
{
public:
    explicit PulseCapture(const pa_sample_spec& spec) : m_spec(spec) {}
    // The loop's thread is stopped before anything it uses is taken down.
    ~PulseCapture() override
    {
        if (m_loop)
            pa_threaded_mainloop_stop(m_loop.get());
    }
    PulseCapture(const PulseCapture&) = delete;
    PulseCapture& operator=(const PulseCapture&) = delete;

    bool Connect();
    bool Start(Sink sink) override;
    void Pause() override;
    void Resume() override;
    void Stop() override;
    bool IsLost() const override { return m_lost.load(); }

private:
    template <typename Done>
    bool Await(Done done);
    bool ConnectContext();
    bool ConnectStream();
    bool Cork(bool corked);
    void Deliver(const void* data, std::size_t size);

    static void OnContextState(pa_context* context, void* self);
    static void OnStreamState(pa_stream* stream, void* self);
    static void OnReadable(pa_stream* stream, std::size_t, void* self);

    const pa_sample_spec m_spec;
    // Declared in the order of their making, so the stream goes first and
    // the loop last.
    std::unique_ptr<pa_threaded_mainloop, LoopFree> m_loop;
    std::unique_ptr<pa_context, ContextEnd> m_context;
    std::unique_ptr<pa_stream, StreamEnd> m_stream;
    // Used by the loop's thread and changed only with the loop locked.
    Sink m_sink;
    std::vector<std::uint8_t> m_silence;
    std::atomic<bool> m_lost{false};
};

// Waits, with the loop locked, until done() holds; false when the server has
// not brought that about in time.
template <typename Done>
bool PulseCapture::Await(Done done)
{
    Alarm alarm{m_loop.get()};
    timeval at{};
    pa_timeval_add(pa_gettimeofday(&at), kAnswerWait);
    pa_mainloop_api* const api = pa_threaded_mainloop_get_api(m_loop.get());
    pa_time_event* const timer = api->time_new(api, &at, &Ring, &alarm);
    while (!done() && !alarm.rang)
        pa_threaded_mainloop_wait(m_loop.get());
    api->time_free(timer);
    return done();
}

bool PulseCapture::Connect()
{
    m_loop.reset(pa_threaded_mainloop_new());
    if (!m_loop)
        return false;
    m_context.reset(pa_context_new(pa_threaded_mainloop_get_api(m_loop.get()), kClientName));
    if (!m_context)
        return false;
    pa_context_set_state_callback(m_context.get(), &PulseCapture::OnContextState, this);
    if (pa_context_connect(m_context.get(), nullptr, PA_CONTEXT_NOFLAGS, nullptr) < 0 ||
        pa_threaded_mainloop_start(m_loop.get()) < 0)
        return false;
    const Locked lock(m_loop.get());
    return ConnectContext() && ConnectStream();
}

bool PulseCapture::ConnectContext()
{
    pa_context* const context = m_context.get();
    const auto settled = [context] {
        const pa_context_state_t state = pa_context_get_state(context);
        return state == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(state);
    };
    return Await(settled) && pa_context_get_state(context) == PA_CONTEXT_READY;
}

bool PulseCapture::ConnectStream()
{
    m_stream.reset(pa_stream_new(m_context.get(), kStreamName, &m_spec, nullptr));
    if (!m_stream)
        return false;
    pa_stream* const stream = m_stream.get();
    pa_stream_set_state_callback(stream, &PulseCapture::OnStreamState, this);
    pa_stream_set_read_callback(stream, &PulseCapture::OnReadable, this);
    constexpr std::uint32_t kServerChooses = static_cast<std::uint32_t>(-1);
    const pa_buffer_attr buffer{kServerChooses, kServerChooses, kServerChooses, kServerChooses,
                                static_cast<std::uint32_t>(kFragmentFrames * pa_frame_size(&m_spec))};
    const auto flags = static_cast<pa_stream_flags_t>(PA_STREAM_START_CORKED | PA_STREAM_ADJUST_LATENCY);
    if (pa_stream_connect_record(stream, nullptr, &buffer, flags) < 0)
        return false;
    const auto settled = [stream] {
        const pa_stream_state_t state = pa_stream_get_state(stream);
        return state == PA_STREAM_READY || !PA_STREAM_IS_GOOD(state);
    };
    return Await(settled) && pa_stream_get_state(stream) == PA_STREAM_READY;
}

bool PulseCapture::Start(Sink sink)
{
    const Locked lock(m_loop.get());
    m_sink = std::move(sink);
    if (Cork(false))
        return true;
    m_sink = nullptr;
    return false;
}

void PulseCapture::Pause()
{
    const Locked lock(m_loop.get());
    Cork(true);
}

void PulseCapture::Resume()
{
    const Locked lock(m_loop.get());
    Cork(false);
}

void PulseCapture::Stop()
{
    const Locked lock(m_loop.get());
    m_sink = nullptr;
    if (pa_operation* const cork = pa_stream_cork(m_stream.get(), 1, nullptr, nullptr))
        pa_operation_unref(cork);
}

// Waits, with the loop locked, until the server has corked or uncorked the
// stream, so a capture has begun when Start returns.
bool PulseCapture::Cork(bool corked)
{
    struct Answer
    {
        pa_threaded_mainloop* loop;
        int success = 0;
    } answer{m_loop.get()};
    const auto answered = [](pa_stream*, int success, void* a) {
        static_cast<Answer*>(a)->success = success;
        pa_threaded_mainloop_signal(static_cast<Answer*>(a)->loop, 0);
    };
    pa_operation* const operation = pa_stream_cork(m_stream.get(), corked ? 1 : 0, answered, &answer);
    if (!operation)
        return false;
    // A server that goes away cancels the operation; the context's state
    // change then wakes the wait.
    Await([operation] { return pa_operation_get_state(operation) != PA_OPERATION_RUNNING; });
    const bool done = pa_operation_get_state(operation) == PA_OPERATION_DONE && answer.success != 0;
    if (pa_operation_get_state(operation) == PA_OPERATION_RUNNING)
        pa_operation_cancel(operation);
    pa_operation_unref(operation);
    return done;
}

void PulseCapture::OnContextState(pa_context* context, void* self)
{
    auto* const capture = static_cast<PulseCapture*>(self);
    if (!PA_CONTEXT_IS_GOOD(pa_context_get_state(context)))
        capture->m_lost = true;
    pa_threaded_mainloop_signal(capture->m_loop.get(), 0);
}

void PulseCapture::OnStreamState(pa_stream* stream, void* self)
{
    auto* const capture = static_cast<PulseCapture*>(self);
    if (!PA_STREAM_IS_GOOD(pa_stream_get_state(stream)))
        capture->m_lost = true;
    pa_threaded_mainloop_signal(capture->m_loop.get(), 0);
}

void PulseCapture::OnReadable(pa_stream* stream, std::size_t, void* self)
{
    auto* const capture = static_cast<PulseCapture*>(self);
    const void* data = nullptr;
    std::size_t size = 0;
    while (pa_stream_peek(stream, &data, &size) == 0 && size > 0) {
        capture->Deliver(data, size);
        pa_stream_drop(stream);
    }
}

// A hole in the stream is sound the server lost; silence of its length keeps
// what follows at its time.
void PulseCapture::Deliver(const void* data, std::size_t size)
{
    if (!m_sink)
        return;
    if (data) {
        m_sink(static_cast<const std::uint8_t*>(data), size);
        return;
    }
    // Unsigned 8-bit silence is the middle value; signed silence is zero.
    m_silence.assign(size, m_spec.format == PA_SAMPLE_U8 ? 0x80 : 0);
    m_sink(m_silence.data(), size);
}

} // namespace

std::unique_ptr<CaptureDevice> OpenPulseCapture(const SoundFormat& format)
{
    pa_sample_spec spec{};
    spec.format = PulseFormatOf(format);
    spec.rate = static_cast<std::uint32_t>(format.sampleRate);
    spec.channels = static_cast<std::uint8_t>(format.channels);
    if (!pa_sample_spec_valid(&spec))
        return nullptr;
    auto capture = std::make_unique<PulseCapture>(spec);
    if (!capture->Connect())
        return nullptr;
    return capture;
}
