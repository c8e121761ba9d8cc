// SolverWorker: runs the board solver on a thread of its own so that no frame
// waits for it. The board screen submits the position after every change
// under a new ticket; a new submission cancels the search still running for
// an older one, and only the answer for the latest ticket is handed back.
// The owner polls takeAnswer() from its frame loop. Destroying the worker
// cancels its search and joins the thread.
//
// Inline (setInline): the thread stays idle and the poll after a submission
// searches within that call, bounded by nodes alone, so a run of fixed steps
// (headless, tests) gets the same answers on the same frames every time.
//
// A build without threads (MAHJONG_NO_THREADS, the browser's) is always inline, and
// there a search also stops after kFrameSliceMs: a position that needs longer is
// answered unknown (no notice, the old hint) rather than stalling the page.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include "game/solver/board_solver.h"

struct SolverAnswer {
  std::uint64_t ticket = 0;
  SolverResult result;
};

class SolverWorker {
 public:
  using SolveFunction = std::function<SolverResult(const SolverBoard&, const SolverBudget&)>;

  // Tests pass their own solve function; the game uses solveBoard.
  explicit SolverWorker(SolverBudget budget = {}, SolveFunction solve = solveBoard);
  ~SolverWorker();
  SolverWorker(const SolverWorker&) = delete;
  SolverWorker& operator=(const SolverWorker&) = delete;

  // Asks about a new position; whatever was pending or running is dropped.
  void submit(std::uint64_t ticket, SolverBoard board);
  // Drops the pending request and cancels the running one; no answer follows.
  void cancel();
  // Answers within takeAnswer() from now on (true) or on the thread (false).
  void setInline(bool on);

#if MAHJONG_NO_THREADS
  static constexpr double kFrameSliceMs = 30;
#endif
  // The answer to the latest submission once it is there (then forgotten).
  std::optional<SolverAnswer> takeAnswer();
  // Blocks until the latest submission is answered or the time runs out
  // (tools and tests; the game never waits).
  std::optional<SolverAnswer> waitForAnswer(std::chrono::milliseconds timeout);

 private:
#if !MAHJONG_NO_THREADS
  void run();
#endif

  SolverBudget mBudget;
  SolveFunction mSolve;
  std::mutex mMutex;
  std::condition_variable mWake;
  std::condition_variable mAnswered;
  std::optional<std::uint64_t> mPendingTicket;
  SolverBoard mPendingBoard;
  std::uint64_t mLatestTicket = 0;
  bool mHasLatest = false;
  std::optional<SolverAnswer> mAnswer;
  std::atomic<bool> mCancelRunning{false};
  bool mStopping = false;
#if MAHJONG_NO_THREADS
  bool mInline = true;
#else
  bool mInline = false;
  std::thread mThread;
#endif
};
