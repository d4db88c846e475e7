// Ending a task: a running task takes the end given; an ended one keeps the end it had.
#include "platform/remoteconfig/RemoteConfigTask.h"

void RemoteConfigTask::End(Status status, std::string fault) {
    if (state->status != Status::RUNNING || status == Status::RUNNING) {
        return;
    }
    state->status = status;
    state->fault = status == Status::FAULTED ? std::move(fault) : std::string();
}
