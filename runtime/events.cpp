#include "qv/events.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

#include "qv/error.h"

namespace qv {

namespace {

[[noreturn]] void NoSuchEvent(std::string_view event) {
  throw Error::Runtime(err::kNotSupported, ": no event " + std::string(event));
}

}  // namespace

struct EventSource::State {
  struct Connection {
    uint32_t cookie;
    size_t event;
    EventHandler handler;
    bool connected = true;
    // The threads running the handler right now (one entry per call, so a
    // handler that raises the event again appears twice).
    std::vector<std::thread::id> running;
  };

  explicit State(const InterfaceInfo& info) : described(info) {}

  // Waits, with `lock` held on `mu`, until no thread but this one runs `c`.
  void WaitForOthers(std::unique_lock<std::mutex>& lock, const Connection& c) {
    const auto self = std::this_thread::get_id();
    idle.wait(lock, [&] {
      return std::all_of(c.running.begin(), c.running.end(),
                         [&](std::thread::id t) { return t == self; });
    });
  }

  const InterfaceInfo& described;
  mutable std::mutex mu;
  std::condition_variable idle;
  std::vector<std::shared_ptr<Connection>> connections;  // in connection order
  uint32_t next_cookie = 1;
};

EventSource::EventSource(const InterfaceInfo& described)
    : state_(std::make_unique<State>(described)) {}

EventSource::~EventSource() {
  std::unique_lock lock(state_->mu);
  auto connections = std::move(state_->connections);
  for (auto& c : connections) {
    c->connected = false;
    state_->WaitForOthers(lock, *c);
  }
}

const InterfaceInfo& EventSource::described() const { return state_->described; }

size_t EventSource::EventIndex(std::string_view name) const {
  const int i = state_->described.FindEvent(name);
  if (i < 0) NoSuchEvent(name);
  return static_cast<size_t>(i);
}

uint32_t EventSource::Connect(size_t event, EventHandler handler) {
  if (event >= state_->described.events().size() || !handler)
    throw Error::Runtime(err::kInvalidProcedureCall);
  std::lock_guard lock(state_->mu);
  uint32_t cookie = state_->next_cookie++;
  if (state_->next_cookie == 0) state_->next_cookie = 1;
  auto c = std::make_shared<State::Connection>();
  c->cookie = cookie;
  c->event = event;
  c->handler = std::move(handler);
  state_->connections.push_back(std::move(c));
  return cookie;
}

void EventSource::Disconnect(uint32_t cookie) {
  std::unique_lock lock(state_->mu);
  auto& list = state_->connections;
  auto it = std::find_if(list.begin(), list.end(), [&](auto& c) { return c->cookie == cookie; });
  if (it == list.end()) return;
  std::shared_ptr<State::Connection> c = *it;
  list.erase(it);
  c->connected = false;
  state_->WaitForOthers(lock, *c);
}

bool EventSource::HasHandlers(size_t event) const {
  std::lock_guard lock(state_->mu);
  return std::any_of(state_->connections.begin(), state_->connections.end(),
                     [&](auto& c) { return c->event == event; });
}

void EventSource::Raise(size_t event, std::span<Variant> args) {
  std::vector<std::shared_ptr<State::Connection>> targets;
  {
    std::lock_guard lock(state_->mu);
    for (auto& c : state_->connections)
      if (c->event == event) targets.push_back(c);
  }
  if (targets.empty()) return;
  const auto self = std::this_thread::get_id();
  std::exception_ptr first_failure;
  for (auto& c : targets) {
    {
      std::lock_guard lock(state_->mu);
      if (!c->connected) continue;  // cut by an earlier handler or another thread
      c->running.push_back(self);
    }
    try {
      c->handler(args);
    } catch (...) {
      if (!first_failure) first_failure = std::current_exception();
    }
    {
      std::lock_guard lock(state_->mu);
      c->running.erase(std::find(c->running.begin(), c->running.end(), self));
    }
    state_->idle.notify_all();
  }
  if (!first_failure) return;
  try {
    std::rethrow_exception(first_failure);
  } catch (const Error&) {
    throw;
  } catch (const std::bad_alloc&) {
    throw Error::Runtime(err::kOutOfMemory);
  } catch (const std::exception& e) {
    throw Error(static_cast<int32_t>(0x80004005), state_->described.name(), e.what());
  }
}

EventSource* EventsOf(Object& obj) {
  return static_cast<EventSource*>(obj.QueryInterface(EventSource::kIID));
}

// --- connections --------------------------------------------------------

EventConnection::EventConnection(std::weak_ptr<Object> source, uint32_t cookie)
    : source_(std::move(source)), cookie_(cookie) {}

EventConnection::EventConnection(EventConnection&& other) noexcept
    : source_(std::move(other.source_)), cookie_(other.cookie_) {
  other.cookie_ = 0;
}

EventConnection& EventConnection::operator=(EventConnection&& other) noexcept {
  if (this != &other) {
    Disconnect();
    source_ = std::move(other.source_);
    cookie_ = other.cookie_;
    other.cookie_ = 0;
  }
  return *this;
}

EventConnection::~EventConnection() { Disconnect(); }

void EventConnection::Disconnect() {
  const uint32_t cookie = cookie_;
  cookie_ = 0;
  if (!cookie) return;
  if (ObjectPtr source = source_.lock())
    if (EventSource* events = EventsOf(*source)) events->Disconnect(cookie);
  source_.reset();
}

namespace {

// The source's events and the position of `event` among them.
std::pair<EventSource*, size_t> Find(const ObjectPtr& source, std::string_view event) {
  if (!source) throw Error::Runtime(err::kObjectNotSet);
  EventSource* events = EventsOf(*source);
  if (!events) NoSuchEvent(event);
  return {events, events->EventIndex(event)};
}

}  // namespace

EventConnection ConnectEvent(const ObjectPtr& source, std::string_view event,
                             EventHandler handler) {
  auto [events, index] = Find(source, event);
  return EventConnection(source, events->Connect(index, std::move(handler)));
}

namespace detail {

EventConnection ConnectEventWithArity(const ObjectPtr& source, std::string_view event,
                                      size_t arity, EventHandler handler) {
  auto [events, index] = Find(source, event);
  if (events->described().events()[index].params.size() != arity)
    throw Error::Runtime(err::kWrongArgumentCount);
  return EventConnection(source, events->Connect(index, std::move(handler)));
}

}  // namespace detail

EventConnection ConnectEvent(const ObjectPtr& source, std::string_view event,
                             const ObjectPtr& sink, std::string_view member) {
  if (!sink) throw Error::Runtime(err::kObjectNotSet);
  const MemberInfo* m = sink->Interface().Find(member, kMethod);
  if (!m) throw Error::Runtime(err::kNotSupported, ": no method " + std::string(member));
  std::weak_ptr<Object> weak_sink = sink;
  std::string name = m->name;
  return detail::ConnectEventWithArity(
      source, event, m->params.size(), [weak_sink, name](std::span<Variant> args) {
        if (ObjectPtr s = weak_sink.lock()) Invoke(*s, name, kMethod, args);
      });
}

}  // namespace qv
