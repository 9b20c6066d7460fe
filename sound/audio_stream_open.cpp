/*
 * Gives the caller a working capture stream, or null, with a message box only when the probe
 * fails.
 */
#include "audio_stream_open.h"

#include <wx/msgdlg.h>

int ProbeAudioDevice()
{
    // Leaving this scope closes the device before the real stream opens it.
    const AudioDeviceStream probe;
    return probe.GetError();
}

std::unique_ptr<AudioDeviceStream> OpenAudioStream()
{
    if (ProbeAudioDevice() != kDeviceOk) {
        wxMessageBox("Your system has no multimedia capabilities. We are exiting now.", "Major error !",
                     wxOK | wxICON_ERROR);
        return nullptr;
    }
    auto stream = std::make_unique<AudioDeviceStream>();
    // The device may have gone between the probe and now.
    if (stream->GetError() != kDeviceOk)
        return nullptr;
    return stream;
}
