// Behaviours' named operations, delayed calls and frame tasks; the World
// keeps the bookkeeping.
#include "engine/behaviour.h"

#include <exception>

#include "engine/log.h"
#include "engine/world.h"

namespace engine {

// Rethrows the current exception to learn its type. Logging it here ends only the failed task, and
// nothing reaches whoever resumed it.
void Task::promise_type::unhandled_exception() noexcept {
  try {
    throw;
  } catch (const std::exception& e) {
    log::error(std::string("frame task failed: ") + e.what());
  } catch (...) {
    log::error("frame task failed with an unknown exception");
  }
}

// Searches this table, then each base in turn, so a derived class's entry hides a base entry of
// the same name. The pointer returned points into the table.
const OperationTable::Operation* OperationTable::findOperation(std::string_view name) const {
  for (const OperationTable* t = this; t; t = t->base_) {
    auto it = t->ops_.find(std::string(name));
    if (it != t->ops_.end()) return &it->second;
  }
  return nullptr;
}

const OperationTable::TaskFactory* OperationTable::findTask(std::string_view name) const {
  for (const OperationTable* t = this; t; t = t->base_) {
    auto it = t->tasks_.find(std::string(name));
    if (it != t->tasks_.end()) return &it->second;
  }
  return nullptr;
}

// The default for behaviours without named operations. It is static so the returned reference
// stays valid.
const OperationTable& Behaviour::operations() const {
  static const OperationTable empty;
  return empty;
}

// True means the name was found, not that the operation succeeded: a std::exception it throws is
// logged and goes no further.
bool Behaviour::invoke(std::string_view name, const Value& value) {
  const auto* op = operations().findOperation(name);
  if (!op) return false;
  try {
    (*op)(*this, value);
  } catch (const std::exception& e) {
    log::error("operation '" + std::string(name) + "' failed: " + e.what());
  }
  return true;
}

// Calls are filed in the World under this behaviour and the name. The name is not checked against
// the table here.
void Behaviour::callLater(std::string_view name, float seconds) { world().scheduleCall(*this, name, seconds); }
void Behaviour::cancelCall(std::string_view name) { world().cancelCalls(*this, name); }
void Behaviour::cancelAllCalls() { world().cancelAllCalls(*this); }
bool Behaviour::isCallPending(std::string_view name) const { return world().hasPendingCall(*this, name); }

bool Behaviour::startTask(std::string_view name) {
  const auto* factory = operations().findTask(name);
  if (!factory) {
    log::debug("no frame task named '" + std::string(name) + "'");
    return false;
  }
  world().runTask(*this, name, (*factory)(*this));
  return true;
}

// Here the name is only a label for stopTask and isTaskRunning, and needs no entry in the table.
void Behaviour::startTask(std::string_view name, Task task) { world().runTask(*this, name, std::move(task)); }
void Behaviour::stopTask(std::string_view name) { world().stopTasks(*this, name); }
void Behaviour::stopAllTasks() { world().stopAllTasks(*this); }
bool Behaviour::isTaskRunning(std::string_view name) const { return world().hasRunningTask(*this, name); }

void Behaviour::enabledStateChanged() { world().updateBehaviourState(*this); }

// Returns a reference, so there is no way to report a missing World: it logs and ends the process.
// The forwarding methods above rely on this and do no check of their own.
World& world() {
  World* w = World::current();
  if (!w) {
    log::error("no World exists");
    std::terminate();
  }
  return *w;
}

}  // namespace engine
