/*
 * Starts a program with its standard streams connected to pipes, collects what it writes and
 * reports how it ended. The constructor spawns the child and keeps the parent's three pipe ends; a
 * test may then send input, wait for a text on stderr or send a signal, and finally Wait drains
 * both outputs and reaps the child. A descriptor or pid of -1 means closed or gone, which keeps
 * the destructor from releasing anything twice.
 */
#include "ChildProcess.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// POSIX leaves this declaration to the program. Passing it on gives the child the same environment
// as the test.
extern char** environ;

namespace testing_support
{

namespace
{
// False at the end of the stream or on timeout.
bool ReadSome(int _fd, std::string& _into, int _timeoutMs)
{
    // Poll also wakes when the writer hangs up, in which case the read returns 0 and ends the
    // stream. One call appends at most 4096 bytes.
    pollfd p{_fd, POLLIN, 0};
    if (::poll(&p, 1, _timeoutMs) <= 0)
    {
        return false;
    }
    char buffer[4096];
    const ssize_t n = ::read(_fd, buffer, sizeof(buffer));
    if (n <= 0)
    {
        return false;
    }
    _into.append(buffer, static_cast<size_t>(n));
    return true;
}
} // namespace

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
    // The actions run in the child in the order they are added, so the ends are copied onto 0, 1
    // and 2 before the originals are closed. A child that kept the write end of its own stdin
    // would never see the end of its input.
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
    for (int fd : {in[0], in[1], outPipe[0], outPipe[1], errPipe[0], errPipe[1]})
    {
        posix_spawn_file_actions_addclose(&actions, fd);
    }
    std::vector<std::string> args = {_executable};
    args.insert(args.end(), _args.begin(), _args.end());
    std::vector<char*> argv;
    // The pointers refer into args, which must stay unchanged until the spawn. The list has to end
    // with a null pointer.
    for (std::string& arg : args)
    {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    if (posix_spawn(&pid, _executable.c_str(), &actions, nullptr, argv.data(), environ) != 0)
    {
        ADD_FAILURE() << "cannot start " << _executable;
        pid = -1;
    }
    // The parent then gives up the child's ends. If it kept the write ends open, reading the
    // outputs would never reach their end.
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
    // The check matters because kill with a pid of -1 would signal every process the user may
    // signal.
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

// This can be used once per child, as closing the pipe is what tells the child its input is
// complete.
void ChildProcess::Send(const std::string& _text)
{
    EXPECT_EQ(::write(input, _text.data(), _text.size()), static_cast<ssize_t>(_text.size()));
    ::close(input);
    input = -1;
}

bool ChildProcess::WaitForError(const std::string& _text, double _seconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(_seconds);
    // The search covers everything read so far, so a text split over two reads is found and one
    // that arrived earlier matches at once. What is read stays in err for Wait to return.
    while (err.find(_text) == std::string::npos)
    {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || !ReadSome(errors, err, static_cast<int>(left.count())))
        {
            return false;
        }
    }
    return true;
}

void ChildProcess::Signal(int _signal)
{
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
    while (output >= 0 || errors >= 0)
    {
        pollfd polls[2];
        for (int i = 0; i < 2; ++i)
        {
            polls[i] = pollfd{*fds[i], POLLIN, 0}; // a negative fd is skipped
        }
        if (::poll(polls, 2, 60000) <= 0)
        {
            ADD_FAILURE() << "the child's output stalled for a minute";
            break;
        }
        for (int i = 0; i < 2; ++i)
        {
            // Any event counts, since a hang-up can come without readable data. Each stream is
            // closed on its own at its end, and the loop runs until both are.
            if (*fds[i] >= 0 && polls[i].revents != 0 && !ReadSome(*fds[i], *into[i], 0))
            {
                ::close(*fds[i]);
                *fds[i] = -1;
            }
        }
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    pid = -1;
    // A child ended by SIGTERM, signal 15, is reported as 143, as a shell would.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), out, err};
}

Finished RunProcess(const std::string& _executable, const std::vector<std::string>& _args,
                    const std::string& _stdin)
{
    ChildProcess process(_executable, _args);
    // With no input to send, Wait closes stdin and the child reads an immediate end.
    if (!_stdin.empty())
    {
        process.Send(_stdin);
    }
    return process.Wait();
}

} // namespace testing_support
