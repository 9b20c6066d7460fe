#ifndef KOEVRA_TESTS_SUPPORT_DISK_AUDIO_H
#define KOEVRA_TESTS_SUPPORT_DISK_AUDIO_H

// SDL's disk driver stands for the sound card: what is played goes into a
// file, and capture delivers the bytes of another. SDL reads these settings
// from the environment when a device opens.

#include <string>

namespace koevra_test {

// Instant devices run as fast as they can (a two-second capture takes
// milliseconds, and an idle open output writes silence without end); fast
// ones take a millisecond a device buffer, hundreds of times faster than a
// sound card, so a resting output writes megabytes of silence rather than
// gigabytes; real-time ones keep the pace of a sound card.
enum class Pace { Instant, Fast, RealTime };

// Makes the disk driver SDL's audio driver, at the pace given.
void UseDiskAudio(Pace pace);
// The file that receives what is played.
void PlayInto(const std::string& path);
// The file that capture delivers (padded with zeros when it runs out); a
// missing one makes capture devices fail to open.
void CaptureFrom(const std::string& path);

} // namespace koevra_test

#endif
