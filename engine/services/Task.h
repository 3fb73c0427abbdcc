#pragma once

// An operation that completes later, the way the analytics and remote-configuration services
// hand out their results: completed or not, faulted with a message or holding a result, and
// continuations. ContinueWith runs on the thread that completes the task (at once if it is
// done already); ContinueWithOnMainThread hands the continuation to the main-thread queue.
// Copies share one state; every member is safe from any thread.

#include "engine/services/MainThreadQueue.h"

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace engine::services
{

template <class T = std::monostate> class Task
{
public:
    using Continuation = std::function<void(const Task&)>;

    Task() : state(std::make_shared<State>()) {}

    bool IsCompleted() const
    {
        std::lock_guard lock(state->mutex);
        return state->done;
    }
    bool IsFaulted() const
    {
        std::lock_guard lock(state->mutex);
        return state->done && state->faulted;
    }
    // The result once completed without a fault; a default value otherwise.
    T Result() const
    {
        std::lock_guard lock(state->mutex);
        return state->result;
    }
    std::string Error() const
    {
        std::lock_guard lock(state->mutex);
        return state->error;
    }
    // Blocks the calling thread until the task completes.
    void Wait() const
    {
        std::unique_lock lock(state->mutex);
        state->changed.wait(lock, [this] { return state->done; });
    }

    void ContinueWith(Continuation _next) const
    {
        if (!_next)
        {
            return;
        }
        {
            std::lock_guard lock(state->mutex);
            if (!state->done)
            {
                state->continuations.push_back(std::move(_next));
                return;
            }
        }
        _next(*this);
    }

    // The queue must outlive the task's completion (the services own both).
    void ContinueWithOnMainThread(MainThreadQueue& _queue, Continuation _next) const
    {
        if (!_next)
        {
            return;
        }
        ContinueWith([&_queue, next = std::move(_next)](const Task& _task)
                     { _queue.Post([next, _task] { next(_task); }); });
    }

    // The completing side. A task completes once; later calls are ignored.
    void Complete(T _result) const { Finish(false, std::move(_result), {}); }
    void Fail(std::string _error) const { Finish(true, T{}, std::move(_error)); }

private:
    struct State
    {
        std::mutex mutex;
        std::condition_variable changed;
        bool done = false;
        bool faulted = false;
        T result{};
        std::string error;
        std::vector<Continuation> continuations;
    };

    void Finish(bool _faulted, T _result, std::string _error) const
    {
        std::vector<Continuation> next;
        {
            std::lock_guard lock(state->mutex);
            if (state->done)
            {
                return;
            }
            state->done = true;
            state->faulted = _faulted;
            state->result = std::move(_result);
            state->error = std::move(_error);
            next = std::move(state->continuations);
            state->continuations.clear();
        }
        state->changed.notify_all();
        for (const Continuation& c : next)
        {
            c(*this);
        }
    }

    std::shared_ptr<State> state;
};

} // namespace engine::services
