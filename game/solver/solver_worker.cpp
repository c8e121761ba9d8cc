// The solver's worker thread; see solver_worker.h.
#include "game/solver/solver_worker.h"

#include <utility>

// Keeps one slot for a waiting position and one for its answer, so that only the newest ticket
// counts. submit() fills the waiting slot and raises the cancel flag; run(), or takeAnswer() in
// inline mode, empties it, searches with the mutex released, then stores the result if no later
// call has overtaken that ticket. The mutex guards both slots, the tickets and the mode, while the
// cancel flag is atomic because the budget carries its address into the unlocked search.
SolverWorker::SolverWorker(SolverBudget budget, SolveFunction solve)
    : mBudget(budget), mSolve(solve ? std::move(solve) : SolveFunction(solveBoard)) {
  mBudget.cancel = &mCancelRunning;
#if !MAHJONG_NO_THREADS
  mThread = std::thread([this] { run(); });
#endif
}

SolverWorker::~SolverWorker() {
  {
    std::lock_guard lock(mMutex);
    mStopping = true;
    mPendingTicket.reset();
    // run() tests mStopping before it clears this flag, both under the same mutex, so the cancel
    // raised here stays up until the join.
    mCancelRunning = true;
  }
  mWake.notify_all();
#if !MAHJONG_NO_THREADS
  mThread.join();
#endif
}

void SolverWorker::submit(std::uint64_t ticket, SolverBoard board) {
  {
    std::lock_guard lock(mMutex);
    mPendingTicket = ticket;
    mPendingBoard = std::move(board);
    mLatestTicket = ticket;
    mHasLatest = true;
    mAnswer.reset();
    mCancelRunning = true;
  }
  mWake.notify_all();
}

void SolverWorker::setInline(bool on) {
#if MAHJONG_NO_THREADS
  (void)on;  // there is no thread to hand the search to
#else
  std::lock_guard lock(mMutex);
  mInline = on;
#endif
}

void SolverWorker::cancel() {
  std::lock_guard lock(mMutex);
  mPendingTicket.reset();
  mHasLatest = false;
  mAnswer.reset();
  mCancelRunning = true;
}

std::optional<SolverAnswer> SolverWorker::takeAnswer() {
  std::unique_lock lock(mMutex);
  if (mInline && mPendingTicket) {
    const std::uint64_t ticket = *mPendingTicket;
    SolverBoard board = std::move(mPendingBoard);
    mPendingTicket.reset();
    lock.unlock();
    // Nodes alone bound it: a wall-clock limit would make the answer depend on the machine.
    SolverBudget budget = mBudget;
#if MAHJONG_NO_THREADS
    budget.maxMilliseconds = kFrameSliceMs;
#else
    budget.maxMilliseconds = 0;
#endif
    // submit() leaves the cancel flag raised and only run() lowers it, so an inline search given
    // that flag would start out already cancelled.
    budget.cancel = nullptr;
    SolverResult result = mSolve(board, budget);
    lock.lock();
    // The mutex was released during the search, so the ticket is compared again: if 8 was
    // submitted while 7 was searched, the result for 7 is dropped.
    if (mHasLatest && ticket == mLatestTicket && !mPendingTicket) mAnswer = SolverAnswer{ticket, std::move(result)};
  }
  std::optional<SolverAnswer> answer = std::move(mAnswer);
  mAnswer.reset();
  return answer;
}

std::optional<SolverAnswer> SolverWorker::waitForAnswer(std::chrono::milliseconds timeout) {
  bool answersInline = false;
  {
    std::lock_guard lock(mMutex);
    answersInline = mInline;
  }
  if (answersInline) return takeAnswer();
  std::unique_lock lock(mMutex);
  // With nothing submitted the condition holds at once, and the call returns empty without using
  // up the timeout.
  mAnswered.wait_for(lock, timeout, [this] { return mAnswer.has_value() || !mHasLatest; });
  std::optional<SolverAnswer> answer = std::move(mAnswer);
  mAnswer.reset();
  return answer;
}

#if !MAHJONG_NO_THREADS
void SolverWorker::run() {
  while (true) {
    std::uint64_t ticket = 0;
    SolverBoard board;
    {
      std::unique_lock lock(mMutex);
      mWake.wait(lock, [this] { return mStopping || (mPendingTicket.has_value() && !mInline); });
      if (mStopping) return;
      ticket = *mPendingTicket;
      board = std::move(mPendingBoard);
      mPendingTicket.reset();
      // Cleared under the lock: a submission after this point cancels this search.
      mCancelRunning = false;
    }
    SolverResult result = mSolve(board, mBudget);
    {
      std::lock_guard lock(mMutex);
      if (mStopping) return;
      // A stale answer (a newer ticket came in, or the request was cancelled) is dropped.
      if (!mHasLatest || ticket != mLatestTicket || mPendingTicket.has_value()) continue;
      mAnswer = SolverAnswer{ticket, std::move(result)};
    }
    mAnswered.notify_all();
  }
}
#endif
