#ifndef KOEVRA_SOUND_FILE_PARTS_H
#define KOEVRA_SOUND_FILE_PARTS_H

// A file longer than the program holds is shown part by part, kMaxSamples
// frames at a time. Each part starts one second before the end of the one
// before it (a quarter of a part at the most, at very high rates), so that a
// word cut at the right edge of a part appears whole at the left of the
// next. Parts are counted from 0.

// Frames from the start of one part to the start of the next.
long long PartStep(int sampleRate);
// Parts of a file of that many frames; 1 for a file that fits whole.
long long PartCount(long long framesInFile, int sampleRate);
// The frame where a part starts.
long long PartStart(long long part, int sampleRate);
// The part that starts at a frame (the one that holds it, for other frames).
long long PartAt(long long firstFrame, int sampleRate);

#endif
