/*
 * Starts a program with pipes on its standard streams, feeds it, collects what it prints and turns
 * its end into an exit code. The constructor spawns it; Send and WaitForError may then talk to it,
 * and Wait drains both outputs and reaps it. A pid or descriptor that is finished with becomes -1,
 * which the other methods and the destructor check before touching it. Waiting is bounded by a
 * ProgressWatch, so a child is given up for lack of progress and not for its total running time.
 */
#include "ChildProcess.h"

#include "ProgressWatch.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

// POSIX leaves it to the program to declare this. Passing it on gives the child the test's own
// environment.
extern char** environ;

namespace testing_support
{

namespace
{
// False at the end of the stream.
bool ReadSome(int _fd, std::string& _into)
{
    char buffer[4096];
    const ssize_t n = ::read(_fd, buffer, sizeof(buffer));
    // A read error counts as the end of the stream too, so the loops that call this stop in both
    // cases.
    if (n <= 0)
    {
        return false;
    }
    _into.append(buffer, static_cast<size_t>(n));
    return true;
}

#ifdef JETWASH_TEST_EMULATOR
// The processor an ELF program is for (its e_machine field), or -1 for any other file.
int MachineOf(const char* _path)
{
    std::ifstream file(_path, std::ios::binary);
    // Twenty bytes reach just past e_machine, which takes up bytes 18 and 19. A shorter file puts
    // the stream in a failed state and so gives -1.
    unsigned char header[20] = {};
    file.read(reinterpret_cast<char*>(header), sizeof(header));
    const unsigned char magic[] = {0x7f, 'E', 'L', 'F'};
    if (!file || std::memcmp(header, magic, sizeof(magic)) != 0)
    {
        return -1;
    }
    // The low byte comes first: 0xb7 and 0x00 give 183.
    return header[18] | header[19] << 8; // both targets are little-endian
}
#endif

// The cast drops fractions of a millisecond: 0.25 s gives 250 ms, 0.0004 s gives 0.
std::chrono::milliseconds Milliseconds(double _seconds)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::duration<double>(_seconds));
}
} // namespace

std::vector<std::string> CommandFor(const std::string& _executable)
{
    std::vector<std::string> command;
#ifdef JETWASH_TEST_EMULATOR
    const int target = MachineOf("/proc/self/exe"); // the emulator shows the test's own program
    // Without the check for -1, an unreadable own program would match any script, since both give
    // -1.
    if (target >= 0 && MachineOf(_executable.c_str()) == target)
    {
        std::istringstream words(JETWASH_TEST_EMULATOR);
        for (std::string word; words >> word;)
        {
            command.push_back(word);
        }
    }
#endif
    command.push_back(_executable);
    return command;
}

ChildProcess::ChildProcess(const std::string& _executable, const std::vector<std::string>& _args)
{
    int in[2];
    int outPipe[2];
    int errPipe[2];
    if (::pipe(in) != 0 || ::pipe(outPipe) != 0 || ::pipe(errPipe) != 0)
    {
        ADD_FAILURE() << "pipe: " << std::strerror(errno);
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The actions run in the child in the order they are added, so the pipe ends are copied to 0,
    // 1 and 2 before the originals are closed.
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
    // The child must not keep the write end of its own stdin, or it would never see the end of its
    // input.
    for (int fd : {in[0], in[1], outPipe[0], outPipe[1], errPipe[0], errPipe[1]})
    {
        posix_spawn_file_actions_addclose(&actions, fd);
    }
    std::vector<std::string> args = CommandFor(_executable);
    // Must be worked out before _args is added, while more than one word still means that an
    // emulator comes first.
    const bool emulated = args.size() > 1;
    args.insert(args.end(), _args.begin(), _args.end());
    std::vector<char*> argv;
    // The pointers lead into the strings of args, so args must not change between here and the
    // spawn. The list has to end with a null pointer.
    for (std::string& arg : args)
    {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    // The emulator is named as on a command line, found on PATH.
    const int failed = emulated
                           ? posix_spawnp(&pid, args[0].c_str(), &actions, nullptr, argv.data(), environ)
                           : posix_spawn(&pid, _executable.c_str(), &actions, nullptr, argv.data(), environ);
    // posix_spawn returns its error number. A pid of -1 keeps Signal and the destructor from
    // acting on a child that never started.
    if (failed != 0)
    {
        ADD_FAILURE() << "cannot start " << _executable;
        pid = -1;
    }
    // The child's ends are closed here as well: while the parent held a write end of an output
    // pipe, reading that pipe would never come to an end.
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(outPipe[1]);
    ::close(errPipe[1]);
    input = in[1];
    output = outPipe[0];
    errors = errPipe[0];
}

ChildProcess::~ChildProcess()
{
    // Wait sets pid to -1 after reaping, so a pid the system may have given to another process is
    // not killed here.
    if (pid > 0)
    {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
    for (int fd : {input, output, errors})
    {
        if (fd >= 0)
        {
            ::close(fd);
        }
    }
}

void ChildProcess::Send(const std::string& _text)
{
    EXPECT_EQ(::write(input, _text.data(), _text.size()), static_cast<ssize_t>(_text.size()));
    ::close(input);
    // Marks stdin as closed, so that Wait and the destructor do not close the descriptor again.
    // Send can therefore be used once per child.
    input = -1;
}

bool ChildProcess::WaitForError(const std::string& _text, double _seconds)
{
    ProgressWatch watch(pid, Milliseconds(_seconds));
    // Searches all of stderr read so far, so a text split over two reads is found and one that
    // arrived earlier counts at once. What is read stays in err and ends up in the result of Wait.
    while (err.find(_text) == std::string::npos)
    {
        pollfd p{errors, POLLIN, 0};
        const int ready = ::poll(&p, 1, watch.PollMs());
        if (ready < 0 && errno != EINTR)
        {
            return false;
        }
        if (ready > 0)
        {
            if (!ReadSome(errors, err))
            {
                return false;
            }
            watch.Heard();
        }
        else if (watch.Stalled())
        {
            return false;
        }
    }
    return true;
}

// Applies to Wait; WaitForError takes its own limit.
void ChildProcess::SetStallLimit(double _seconds)
{
    stallLimit = _seconds;
}

void ChildProcess::Signal(int _signal)
{
    // kill with a pid of -1 would signal every process the user may signal.
    if (pid > 0)
    {
        ::kill(pid, _signal);
    }
}

Finished ChildProcess::Wait()
{
    if (input >= 0)
    {
        ::close(input);
        input = -1;
    }
    // Both streams at once, so a child filling one pipe never waits on the other.
    int* fds[2] = {&output, &errors};
    std::string* into[2] = {&out, &err};
    ProgressWatch watch(pid, Milliseconds(stallLimit));
    while (output >= 0 || errors >= 0)
    {
        pollfd polls[2];
        for (int i = 0; i < 2; ++i)
        {
            polls[i] = pollfd{*fds[i], POLLIN, 0}; // a negative fd is skipped
        }
        const int ready = ::poll(polls, 2, watch.PollMs());
        if (ready < 0 && errno != EINTR)
        {
            ADD_FAILURE() << "poll: " << std::strerror(errno);
            break;
        }
        // Covers a timeout and a poll interrupted by a signal; both go round again unless the
        // child has stalled.
        if (ready <= 0)
        {
            if (watch.Stalled())
            {
                ADD_FAILURE() << "the child stalled: no output and no CPU time for " << stallLimit << " s";
                ::kill(pid, SIGKILL); // so that reaping it below does not wait for ever
                break;
            }
            continue;
        }
        watch.Heard();
        for (int i = 0; i < 2; ++i)
        {
            // Any event counts, not just POLLIN: a closed pipe may report a hang-up alone, and the
            // read is what then finds the end.
            if (*fds[i] >= 0 && polls[i].revents != 0 && !ReadSome(*fds[i], *into[i]))
            {
                ::close(*fds[i]);
                *fds[i] = -1;
            }
        }
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    pid = -1;
    // As in a shell, a child killed by signal 9 gives 137.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), out, err};
}

Finished RunProcess(const std::string& _executable, const std::vector<std::string>& _args,
                    const std::string& _stdin)
{
    ChildProcess process(_executable, _args);
    // With no input, Wait closes stdin right away, so the child still sees its end.
    if (!_stdin.empty())
    {
        process.Send(_stdin);
    }
    return process.Wait();
}

pid_t EndedPid()
{
    const pid_t child = ::fork();
    if (child == 0)
    {
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

} // namespace testing_support
