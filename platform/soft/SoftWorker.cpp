#include "platform/soft/SoftWorker.h"

namespace kv::platform {

SoftWorker::SoftWorker(ThreadProc proc, void* argument)
    : state_(std::make_shared<State>()), thread_(Run, state_, proc, argument) {}

SoftWorker::~SoftWorker() {
  bool started = false;
  {
    std::lock_guard<std::mutex> hold(state_->lock);
    started = state_->started;
    if (!started) {
      state_->abandoned = true;
      state_->wake = true;
      state_->woken.notify_all();
    }
  }
  if (started && state_->exitCode.load() == kThreadStillActive) thread_.detach();
  else thread_.join();
}

void SoftWorker::Run(std::shared_ptr<State> state, ThreadProc proc, void* argument) {
  {
    std::unique_lock<std::mutex> hold(state->lock);
    state->woken.wait(hold, [&] { return state->wake; });
    state->wake = false;
    if (state->abandoned) return;
    state->started = true;
  }
  state->exitCode.store(proc != nullptr ? proc(argument) : 0);
}

void SoftWorker::Resume() {
  std::lock_guard<std::mutex> hold(state_->lock);
  state_->wake = true;
  state_->woken.notify_all();
}

void SoftWorker::SuspendSelf() {
  std::unique_lock<std::mutex> hold(state_->lock);
  state_->woken.wait(hold, [&] { return state_->wake; });
  state_->wake = false;
}

}  // namespace kv::platform
