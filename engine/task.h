// Frame tasks: C++20 coroutines that run across frames. A task body reads as
// a list of steps:
//
//   engine::Task Board::deal() {
//     while (!done) { dealSomePairs(); co_await engine::wait(0.1f); }
//   }
//
// Tasks are owned and resumed by the World; behaviours start and stop them by
// name (Behaviour::startTask / stopTask).
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
#else
// The browser build's libc++ (emscripten 3.1) has the coroutine library only under
// std::experimental; the compiler accepts it there, the engine spells it std::.
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
#include <functional>
#include <utility>

namespace engine {

// What a suspended task waits for.
struct TaskWait {
  enum class Kind { NextFrame, GameSeconds, RealSeconds, Until };
  Kind kind = Kind::NextFrame;
  float seconds = 0;
  std::function<bool()> predicate;
};

class Task {
 public:
  struct promise_type {
    TaskWait wait;
    Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept;
  };
  using Handle = std::coroutine_handle<promise_type>;

  Task() = default;
  explicit Task(Handle h) : h_(h) {}
  Task(Task&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Task& operator=(Task&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  ~Task() {
    if (h_) h_.destroy();
  }

  explicit operator bool() const { return static_cast<bool>(h_); }
  Handle release() { return std::exchange(h_, {}); }

 private:
  Handle h_;
};

namespace detail {
struct WaitAwaiter {
  TaskWait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Task::Handle h) noexcept { h.promise().wait = std::move(wait); }
  void await_resume() const noexcept {}
};
}  // namespace detail

// Resume on the next frame.
inline detail::WaitAwaiter nextFrame() { return {{TaskWait::Kind::NextFrame, 0, {}}}; }
// Resume once `seconds` of game time have passed (frozen while the time scale is 0).
inline detail::WaitAwaiter wait(float seconds) { return {{TaskWait::Kind::GameSeconds, seconds, {}}}; }
// Resume once `seconds` of real time have passed, whatever the time scale.
inline detail::WaitAwaiter waitRealtime(float seconds) { return {{TaskWait::Kind::RealSeconds, seconds, {}}}; }
// Resume on the first frame on which `predicate` answers true (checked once per frame).
// Capture plain pointers or references in the predicate, not owning objects:
// GCC 12 may destroy temporaries of a co_await expression twice, which frees
// a shared_ptr captured by value while the task still waits on it.
inline detail::WaitAwaiter until(std::function<bool()> predicate) {
  return {{TaskWait::Kind::Until, 0, std::move(predicate)}};
}

}  // namespace engine
