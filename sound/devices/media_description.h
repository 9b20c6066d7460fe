#ifndef KOEVRA_SOUND_MEDIA_DESCRIPTION_H
#define KOEVRA_SOUND_MEDIA_DESCRIPTION_H

#include "sound_format.h"

#include <wx/string.h>

#include <cstdint>

constexpr std::uint8_t kFileTypeWave = 1;
constexpr std::uint8_t kFileTypeAiff = 2;

// "WAVE file", "AIFF file" or "Unknown file".
wxString DescribeFileType(std::uint8_t fileType);

// The encoding and its parameters, one per line, for showing to the user.
wxString DescribeSoundFormat(const SoundFormat& format);

#endif
