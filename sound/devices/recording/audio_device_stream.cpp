/*
 * Keeps one capture device open between captures and replaces it when another format is wanted. A
 * successful StartCapture sets m_capturing, which pause, resume, stop and the loss check all test,
 * so outside a capture they have no effect.
 */
#include "recording/audio_device_stream.h"

#include "recording/capture_choice.h"

#include <atomic>
#include <thread>
#include <utility>

namespace
{

std::atomic<std::chrono::milliseconds::rep> g_startDelay{0};

} // namespace

AudioDeviceStream::AudioDeviceStream()
{
    Open(m_format);
}

bool AudioDeviceStream::SetFormat(const SoundFormat& format)
{
    if (m_capturing || !IsCapturable(format))
        return false;
    if (m_device && format == m_format)
        return true;
    // The old device is closed before the new one opens, so a failed open leaves no device:
    // StartCapture then refuses until a later SetFormat succeeds, while m_format keeps its old
    // value.
    m_device.reset();
    if (!Open(format))
        return false;
    m_format = format;
    return true;
}

bool AudioDeviceStream::StartCapture(Sink sink)
{
    if (!m_device || m_capturing)
        return false;
    if (const auto delay = g_startDelay.load(); delay > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(delay));
    m_capturing = m_device->Start(std::move(sink));
    return m_capturing;
}

void AudioDeviceStream::PauseCapture()
{
    if (m_capturing)
        m_device->Pause();
}

void AudioDeviceStream::ResumeCapture()
{
    if (m_capturing)
        m_device->Resume();
}

void AudioDeviceStream::StopCapture()
{
    if (!m_capturing)
        return;
    m_device->Stop();
    m_capturing = false;
}

bool AudioDeviceStream::IsLost() const
{
    return m_capturing && m_device->IsLost();
}

void AudioDeviceStream::DelayStartsForTesting(std::chrono::milliseconds delay)
{
    g_startDelay = delay.count();
}

bool AudioDeviceStream::Open(const SoundFormat& format)
{
    m_device = OpenCaptureDevice(format, m_error);
    return m_device != nullptr;
}
