#ifndef KOEVRA_SOUND_AUDIO_STREAM_OPEN_H
#define KOEVRA_SOUND_AUDIO_STREAM_OPEN_H

#include "recording/audio_device_stream.h"

#include <memory>

// Opens the capture device once, reads its error state and closes it again:
// 0 when recording is possible.
int ProbeAudioDevice();

// A capture device ready for recording, or null after telling the user in a
// modal message box that the system cannot record.
std::unique_ptr<AudioDeviceStream> OpenAudioStream();

#endif
