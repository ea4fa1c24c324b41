// Events: an interface the source calls on a connected sink.
//
// An interface describes the events its objects raise (InterfaceBuilder's
// Event, listed by `qv classes`). A source object keeps the connections in
// an EventSource and answers QueryInterface(EventSource::kIID) with it; the
// simplest way is to derive from ImplementsWithEvents<I> instead of
// Implements<I>.
//
// A host connects to a named event either a member of a sink object (called
// late bound with the event's arguments, as a WithEvents variable calls
// `hook_KeyDown`) or, from C++, any callable. A handler receives the
// arguments in declared order as variants; an argument the event passes by
// reference (`Cancel`) is changed in place, and the source reads it back
// after every handler has run. Several handlers of one event run in the
// order they were connected and see each other's changes.
//
// Threads: a source may raise on any thread (the keyboard hook raises on
// its own event thread), so a handler must be safe to call there.
// Connecting and disconnecting are safe from any thread; Disconnect returns
// only once no other thread is still running the handler, so that what the
// handler uses may be destroyed right after.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string_view>

#include "qv/dispatch.h"
#include "qv/export.h"
#include "qv/object.h"
#include "qv/variant.h"

namespace qv {

// Receives an event's arguments; may change the by-reference ones in place.
using EventHandler = std::function<void(std::span<Variant> args)>;

// The connections of one source object.
class QV_EXPORT EventSource {
 public:
  // The identifier a source answers QueryInterface with, returning its
  // EventSource.
  static constexpr Guid kIID = MakeGuid("{6A1B7C30-0003-4D2E-9F00-0000000000E5}");

  // `described` lists the events (InterfaceInfo::events()).
  explicit EventSource(const InterfaceInfo& described);
  // Disconnects every handler, waiting for calls running on other threads.
  ~EventSource();
  EventSource(const EventSource&) = delete;
  EventSource& operator=(const EventSource&) = delete;

  const InterfaceInfo& described() const;

  // The position of the event called `name` (ASCII case ignored); raises
  // 438 naming the event when the interface describes none of that name.
  size_t EventIndex(std::string_view name) const;

  // Connects `handler` to the event at `event`; returns a cookie for
  // Disconnect (never 0).
  uint32_t Connect(size_t event, EventHandler handler);
  // Disconnects the handler; unknown cookies are ignored. Waits while the
  // handler runs on another thread (a handler may disconnect itself).
  void Disconnect(uint32_t cookie);
  // True when any handler is connected to the event.
  bool HasHandlers(size_t event) const;

  // Calls every handler of the event with `args` (one per parameter), in
  // connection order. Every handler runs even when one fails; the first
  // failure is then raised as qv::Error, with the arguments as the handlers
  // left them.
  void Raise(size_t event, std::span<Variant> args);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// The event source of `obj`, or nullptr when it raises no events.
QV_EXPORT EventSource* EventsOf(Object& obj);

// A handler's connection; disconnects when destroyed. It does not keep the
// source alive: once the source is gone there is nothing left to cut.
class QV_EXPORT EventConnection {
 public:
  EventConnection() = default;
  EventConnection(std::weak_ptr<Object> source, uint32_t cookie);
  EventConnection(EventConnection&& other) noexcept;
  EventConnection& operator=(EventConnection&& other) noexcept;
  ~EventConnection();

  void Disconnect();
  bool connected() const { return cookie_ != 0; }

 private:
  std::weak_ptr<Object> source_;
  uint32_t cookie_ = 0;
};

// Connects `handler` to the event `event` of `source`. Raises 91 when
// `source` is Nothing, 438 when it raises no event of that name.
QV_EXPORT EventConnection ConnectEvent(const ObjectPtr& source, std::string_view event,
                                       EventHandler handler);

// Connects the member `member` of `sink` to the event: each raise calls it
// late bound, as Invoke would, and its by-reference parameters flow back to
// the source. The sink is held weakly (a sink commonly owns its source);
// raises after the sink is gone call nothing. Raises 438 when the sink has
// no such method, 450 when its parameter count differs from the event's.
QV_EXPORT EventConnection ConnectEvent(const ObjectPtr& source, std::string_view event,
                                       const ObjectPtr& sink, std::string_view member);

// Connects the C++ member Fn of interface I of `sink` early bound (the
// arguments converted as a late-bound call converts them). The caller keeps
// `sink` alive while connected: typically the sink owns the connection.
//
//   hook_events_ = qv::ConnectEvent<&_kiosk::hook_KeyDown>(hook, "KeyDown", this);
namespace detail {
// ConnectEvent for a handler that takes exactly `arity` arguments; raises
// 450 when the event has another number of parameters.
QV_EXPORT EventConnection ConnectEventWithArity(const ObjectPtr& source, std::string_view event,
                                                size_t arity, EventHandler handler);
}  // namespace detail

template <auto Fn, class I>
EventConnection ConnectEvent(const ObjectPtr& source, std::string_view event, I* sink) {
  using M = detail::MemFn<decltype(Fn)>;
  static_assert(std::is_base_of_v<typename M::Class, I>, "member must belong to the sink");
  return detail::ConnectEventWithArity(source, event, M::kArity, [sink](std::span<Variant> args) {
    detail::Call<Fn, I>(sink, args.data());
  });
}

// Base of an implementation class whose interface I describes events: as
// Implements<I>, and the object answers as an event source.
template <class I>
class ImplementsWithEvents : public I {
 public:
  const InterfaceInfo& Interface() const final { return I::Describe(); }
  void* QueryInterface(const Guid& iid) final {
    if (iid == I::kIID) return static_cast<I*>(this);
    if (iid == EventSource::kIID) return &events_;
    return nullptr;
  }

 protected:
  EventSource& events() { return events_; }

 private:
  EventSource events_{I::Describe()};
};

}  // namespace qv
