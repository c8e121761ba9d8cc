// Waiting in a frame task for a web reply. The predicate holds a plain
// pointer, never a shared_ptr: with GCC 12 a lambda that captures a
// shared_ptr by value inside a co_await expression releases its copy too
// early, and the request is freed under the waiting task (AddressSanitizer
// shows it). The task keeps its own shared_ptr to the request for as long as
// it waits. Owned by the consent subsystem.
#pragma once

#include "engine/http.h"
#include "engine/task.h"

inline engine::detail::WaitAwaiter UntilDone(const engine::HttpRequest& request) {
  const engine::HttpRequest* pending = &request;
  return engine::until([pending] { return pending->isDone(); });
}
