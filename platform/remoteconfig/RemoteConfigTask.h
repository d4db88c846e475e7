// The handle of one asynchronous operation of the remote-configuration service: running until
// the service ends it, then completed, cancelled or faulted. Copies share one state.
#pragma once

#include <memory>
#include <string>

class RemoteConfigTask {
public:
    enum class Status { RUNNING = 0, COMPLETED = 1, CANCELED = 2, FAULTED = 3 };

    RemoteConfigTask() : state(std::make_shared<State>()) {}

    Status GetStatus() const { return state->status; }
    bool IsDone() const { return state->status != Status::RUNNING; }
    bool IsCompleted() const { return state->status == Status::COMPLETED; }
    bool IsCanceled() const { return state->status == Status::CANCELED; }
    bool IsFaulted() const { return state->status == Status::FAULTED; }
    // Why a faulted task failed, for the log; empty otherwise.
    const std::string& Fault() const { return state->fault; }

    // Ends the task; only the first end counts. Main thread only, like every reading above.
    void End(Status status, std::string fault = std::string());

private:
    struct State {
        Status status = Status::RUNNING;
        std::string fault;
    };
    std::shared_ptr<State> state;
};
