/*
 * Runs ffmpeg as a child process by fork and execvp and waits for it to end. No shell is involved,
 * so paths and options need no quoting. Both public functions hand Run a command and rely on its
 * exit status.
 */
#include "media_files.h"

#include <cstdio>
#include <memory>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace koevra_test {

namespace {

// Runs the command with its output into the file `output` (none: inherited),
// its input closed; true when it exits with 0.
bool Run(const std::vector<std::string>& command, const char* output)
{
    std::vector<char*> argv;
    for (const std::string& a : command)
        argv.push_back(const_cast<char*>(a.c_str()));
    // execvp needs a null pointer at the end of the list; the other entries point into command,
    // which must stay unchanged until then.
    argv.push_back(nullptr);
    const pid_t child = ::fork();
    if (child < 0)
        return false;
    // When execvp fails, as it does without ffmpeg installed, the child leaves with 127. It uses
    // _exit so that the parent's exit handlers and buffered output are not run a second time.
    if (child == 0) {
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, 0);
        ::dup2(null, 2);
        if (output) {
            const int out = ::open(output, O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(out, 1);
        } else {
            ::dup2(null, 1);
        }
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    // A child ended by a signal has no exit code and counts as a failure.
    return ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

bool RunFfmpeg(const std::vector<std::string>& arguments, const std::string& output, bool toPipe)
{
    std::vector<std::string> command{"ffmpeg", "-nostdin", "-hide_banner", "-loglevel", "error", "-y"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    // ffmpeg applies options to the file named after them, so the output has to come last.
    command.push_back(toPipe ? "pipe:1" : output);
    return Run(command, toPipe ? output.c_str() : nullptr);
}

bool FfmpegHasEncoder(const std::string& name)
{
    // The process id keeps test programs running at the same time from overwriting each other's
    // list.
    const std::string list = "/tmp/koevra-ffmpeg-encoders-" + std::to_string(::getpid());
    const bool listed = Run({"ffmpeg", "-hide_banner", "-encoders"}, list.c_str());
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(list.c_str(), "r"), std::fclose);
    bool found = false;
    char line[512];
    // The spaces around the name demand a whole word, so "aac" does not match an entry named
    // "aac_at".
    while (listed && file && std::fgets(line, sizeof line, file.get()))
        found = found || std::string(line).find(" " + name + " ") != std::string::npos;
    std::remove(list.c_str());
    return found;
}

} // namespace koevra_test
