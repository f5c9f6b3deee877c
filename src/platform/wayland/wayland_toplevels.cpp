// The foreign-toplevel list, reduced to the outputs that full-screen windows cover.
#include "platform/wayland/wayland_toplevels.h"

#include <wayland-client.h>

#include <algorithm>
#include <utility>

#include "wlr-foreign-toplevel-management-unstable-v1-client-protocol.h"

namespace plat {

namespace {

using Window = WaylandToplevels::Window;

Window* WindowOf(void* data) { return static_cast<Window*>(data); }

void OnTitle(void*, zwlr_foreign_toplevel_handle_v1*, const char*) {}
void OnAppId(void*, zwlr_foreign_toplevel_handle_v1*, const char*) {}
// An output already listed is not added twice, and Covers sees the change only after Done.
void OnOutputEnter(void* data, zwlr_foreign_toplevel_handle_v1*, wl_output* output) {
  auto& outputs = WindowOf(data)->pendingOutputs;
  if (std::find(outputs.begin(), outputs.end(), output) == outputs.end()) outputs.push_back(output);
}
void OnOutputLeave(void* data, zwlr_foreign_toplevel_handle_v1*, wl_output* output) {
  auto& outputs = WindowOf(data)->pendingOutputs;
  outputs.erase(std::remove(outputs.begin(), outputs.end(), output), outputs.end());
}
// Each event carries the whole set of states, so the flag starts false and a set without
// full-screen clears it. The array's size is in bytes: 8 means two states.
void OnState(void* data, zwlr_foreign_toplevel_handle_v1*, wl_array* states) {
  bool fullscreen = false;
  const auto* state = static_cast<const uint32_t*>(states->data);
  for (std::size_t i = 0; i < states->size / sizeof(uint32_t); ++i)
    fullscreen = fullscreen || state[i] == ZWLR_FOREIGN_TOPLEVEL_HANDLE_V1_STATE_FULLSCREEN;
  WindowOf(data)->pendingFullscreen = fullscreen;
}
void OnDone(void* data, zwlr_foreign_toplevel_handle_v1*) {
  WindowOf(data)->list->Done(WindowOf(data));
}
void OnClosed(void* data, zwlr_foreign_toplevel_handle_v1*) {
  WindowOf(data)->list->Closed(WindowOf(data));
}
void OnParent(void*, zwlr_foreign_toplevel_handle_v1*, zwlr_foreign_toplevel_handle_v1*) {}
// The slots follow the protocol's event order. Events of no interest still need a function,
// because libwayland aborts on a null slot.
const zwlr_foreign_toplevel_handle_v1_listener kHandleListener = {
    OnTitle, OnAppId, OnOutputEnter, OnOutputLeave, OnState, OnDone, OnClosed, OnParent};

void OnToplevel(void* data, zwlr_foreign_toplevel_manager_v1*,
                zwlr_foreign_toplevel_handle_v1* handle) {
  static_cast<WaylandToplevels*>(data)->Added(handle);
}
void OnFinished(void* data, zwlr_foreign_toplevel_manager_v1*) {
  static_cast<WaylandToplevels*>(data)->Finished();
}
const zwlr_foreign_toplevel_manager_v1_listener kManagerListener = {OnToplevel, OnFinished};

}  // namespace

WaylandToplevels::WaylandToplevels(zwlr_foreign_toplevel_manager_v1* manager,
                                   std::function<void()> onChange)
    : manager_(manager), onChange_(std::move(onChange)) {
  zwlr_foreign_toplevel_manager_v1_add_listener(manager_, &kManagerListener, this);
}

// The windows still listed own their handles, so these are destroyed here; the manager is already
// null if Finished ran.
WaylandToplevels::~WaylandToplevels() {
  for (const auto& window : windows_) zwlr_foreign_toplevel_handle_v1_destroy(window->handle);
  if (manager_) zwlr_foreign_toplevel_manager_v1_destroy(manager_);
}

// Reads only applied state, never the pending fields, so a half-told batch of events cannot change
// the answer.
bool WaylandToplevels::Covers(const wl_output* output) const {
  for (const auto& window : windows_) {
    if (window->fullscreen &&
        std::find(window->outputs.begin(), window->outputs.end(), output) != window->outputs.end())
      return true;
  }
  return false;
}

// Clears the pending list too, or the next Done would copy the dead pointer back into outputs. It
// does not call onChange_.
void WaylandToplevels::ForgetOutput(const wl_output* output) {
  for (const auto& window : windows_) {
    for (auto* list : {&window->outputs, &window->pendingOutputs})
      list->erase(std::remove(list->begin(), list->end(), output), list->end());
  }
}

void WaylandToplevels::Added(zwlr_foreign_toplevel_handle_v1* handle) {
  // Held by pointer because the listener keeps the Window's address, which must survive windows_
  // growing.
  auto window = std::make_unique<Window>();
  window->list = this;
  window->handle = handle;
  zwlr_foreign_toplevel_handle_v1_add_listener(handle, &kHandleListener, window.get());
  windows_.push_back(std::move(window));
}

void WaylandToplevels::Done(Window* window) {
  // Compared before the copy below overwrites the old values. The lists compare in order, so the
  // same outputs entered in another order count as a change.
  const bool changed =
      window->fullscreen != window->pendingFullscreen || window->outputs != window->pendingOutputs;
  window->fullscreen = window->pendingFullscreen;
  window->outputs = window->pendingOutputs;
  // Called last, so a callback that asks Covers gets the new state.
  if (changed) onChange_();
}

void WaylandToplevels::Closed(Window* window) {
  // Worked out first, because the erase below frees the window. Only a full-screen window on at
  // least one output can uncover something by closing; a plain one goes without a call.
  const bool covered = window->fullscreen && !window->outputs.empty();
  zwlr_foreign_toplevel_handle_v1_destroy(window->handle);
  windows_.erase(std::remove_if(windows_.begin(), windows_.end(),
                                [window](const auto& w) { return w.get() == window; }),
                 windows_.end());
  if (covered) onChange_();
}

void WaylandToplevels::Finished() {
  zwlr_foreign_toplevel_manager_v1_destroy(manager_);
  // Keeps the destructor from destroying the manager again. The windows stay listed, each until
  // its own closed event or the destructor.
  manager_ = nullptr;
}

}  // namespace plat
