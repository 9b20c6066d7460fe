#ifndef KOEVRA_TESTS_SUPPORT_MEDIA_FILES_H
#define KOEVRA_TESTS_SUPPORT_MEDIA_FILES_H

// Media files (M4A, WebM, Matroska …) made at test time by the ffmpeg
// command-line tool from a sound file of the test's own.

#include <string>
#include <vector>

namespace koevra_test {

// Runs ffmpeg on `inputs` (each "-i"-ready: a path, or options before one)
// with `options`, writing `output`; when `toPipe`, ffmpeg writes to its
// standard output, as a live recorder does, and that goes into `output`.
// False when ffmpeg fails or is missing.
bool RunFfmpeg(const std::vector<std::string>& arguments, const std::string& output,
               bool toPipe = false);

// ffmpeg has the named encoder.
bool FfmpegHasEncoder(const std::string& name);

} // namespace koevra_test

#endif
