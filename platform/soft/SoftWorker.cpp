#include "platform/soft/SoftWorker.h"

#include <system_error>

#include "platform/soft/SoftFaults.h"

namespace kv::platform {

SoftWorker::SoftWorker(ThreadProc proc, void* argument, std::shared_ptr<SoftClock> clock)
    : state_(std::make_shared<State>()) {
  state_->clock = std::move(clock);
  // Running from its creation until it first blocks, so virtual time never
  // moves on while the new thread has not yet reached its first wait.
  state_->clock->Woken();
  try {
    if (SoftFaultStrikes(SoftFault::ThreadCreation))
      throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    thread_ = std::thread(Run, state_, proc, argument);
  } catch (...) {
    state_->clock->WakeWithdrawn();  // no thread will ever block for it
    throw;
  }
}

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

// Blocks until resumed; a resume kept from earlier returns at once.
void SoftWorker::State::Wait(std::unique_lock<std::mutex>& hold) {
  if (!wake) {
    waiting = true;
    clock->Blocking();
    woken.wait(hold, [&] { return wake; });
    waiting = false;
    clock->Running();
  }
  wake = false;
}

void SoftWorker::Run(std::shared_ptr<State> state, ThreadProc proc, void* argument) {
  state->clock->Running();
  {
    std::unique_lock<std::mutex> hold(state->lock);
    state->Wait(hold);
    if (state->abandoned) return;
    state->started = true;
  }
  const uint32_t code = proc != nullptr ? proc(argument) : 0;
  state->clock->Blocking();
  state->exitCode.store(code);
}

void SoftWorker::Resume() {
  std::lock_guard<std::mutex> hold(state_->lock);
  if (state_->waiting && !state_->wake) state_->clock->Woken();
  state_->wake = true;
  state_->woken.notify_all();
}

void SoftWorker::SuspendSelf() {
  std::unique_lock<std::mutex> hold(state_->lock);
  state_->Wait(hold);
}

}  // namespace kv::platform
