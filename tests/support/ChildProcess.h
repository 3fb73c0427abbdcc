#pragma once

// A program started by a test with pipes on its three standard streams, as a user or a script
// would run it. The destructor kills and reaps a child that is still running.

#include <string>
#include <sys/types.h>
#include <vector>

namespace testing_support
{

struct Finished
{
    int exitCode = -1; // 128 + signal when a signal ended it
    std::string out;
    std::string err;
};

class ChildProcess
{
public:
    ChildProcess(const std::string& _executable, const std::vector<std::string>& _args);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Writes _text to its stdin and closes it.
    void Send(const std::string& _text);
    // Reads stderr until it holds _text; false at the end of the stream or once the child has
    // made no progress (no output, no CPU time) for _seconds.
    bool WaitForError(const std::string& _text, double _seconds);
    void Signal(int _signal);
    // Closes stdin, reads both streams to their end and reaps the child. A child that makes no
    // progress for the stall limit fails the test and is killed.
    Finished Wait();
    void SetStallLimit(double _seconds);

private:
    pid_t pid = -1;
    int input = -1;
    int output = -1;
    int errors = -1;
    std::string out;
    std::string err;
    double stallLimit = 60.0; // seconds
};

// The command line that starts _executable: itself, or, in a cross build's tests, the emulator
// the build names (JETWASH_TEST_EMULATOR, its words split at spaces) and it when it is a program
// for the target: with no binfmt handler the kernel cannot start such a program itself. Host
// programs (a shell, cmake) start as they are. ChildProcess starts every program so.
std::vector<std::string> CommandFor(const std::string& _executable);

// Runs the program to its end with _stdin as its input.
Finished RunProcess(const std::string& _executable, const std::vector<std::string>& _args,
                    const std::string& _stdin = "");

// The pid of a process that has certainly ended: a child already reaped.
pid_t EndedPid();

} // namespace testing_support
