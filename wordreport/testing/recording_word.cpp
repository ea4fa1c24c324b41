#include "testing/recording_word.h"

#include <unistd.h>

#include <array>
#include <map>
#include <mutex>
#include <span>
#include <utility>

#include "qv/component.h"
#include "qv/dispatch.h"
#include "qv/error.h"

namespace qvofcmed_testing {

void Recorder::FailOn(std::string prefix, int32_t number, std::string description, int skip) {
  rules_.push_back({std::move(prefix), number, std::move(description), skip});
}

void Recorder::CheckFailure(const std::string& call) {
  for (auto it = rules_.begin(); it != rules_.end(); ++it) {
    if (call.compare(0, it->prefix.size(), it->prefix) != 0) continue;
    if (it->skip-- > 0) continue;
    const qv::Error error(it->number, "Word", it->description);
    rules_.erase(it);
    throw error;
  }
}

namespace {

// Identifies a stand-in object among the arguments of a call, so that the
// engine receives its own object.
constexpr qv::Guid kRecordingIID = qv::MakeGuid("{5B1E7C24-93A0-4F6D-8E21-0A4C6D9FFFFF}");

std::string NameOf(const qv::InterfaceInfo& info) {
  const std::string& n = info.name();
  return !n.empty() && n[0] == '_' ? n.substr(1) : n;
}

std::string Quote(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '\t') out += "\\t";
    else if (c == '"') out += "\\\"";
    else out += c;
  }
  return out + "\"";
}

std::string Format(const qv::Variant& v) {
  switch (v.type()) {
    case qv::VarType::kEmpty: return "Empty";
    case qv::VarType::kNull: return "Null";
    case qv::VarType::kInteger: return std::to_string(v.ToInteger()) + "%";
    case qv::VarType::kLong: return std::to_string(v.ToLong()) + "&";
    case qv::VarType::kDouble: return qv::FormatDouble(v.ToDouble()) + "#";
    case qv::VarType::kBoolean: {
      const int16_t b = static_cast<int16_t>(v.ToBoolean());
      return b == -1 ? "True" : b == 0 ? "False" : "Bool(" + std::to_string(b) + ")";
    }
    case qv::VarType::kString: return Quote(v.ToString());
    case qv::VarType::kObject: {
      const qv::ObjectPtr o = v.ToObject();
      return o ? "<" + NameOf(o->Interface()) + ">" : "Nothing";
    }
    case qv::VarType::kError: return "<omitted>";
    default: return v.Display();
  }
}

class RecordingObject;

template <size_t I>
qv::Variant Thunk(void* self, qv::Variant* args);

template <size_t... I>
constexpr std::array<qv::Thunk, sizeof...(I)> MakeThunks(std::index_sequence<I...>) {
  return {&Thunk<I>...};
}
constexpr auto kThunks = MakeThunks(std::make_index_sequence<96>{});

// The description of a stand-in: the engine's, each member reaching the
// stand-in's Forward with its index.
const qv::InterfaceInfo& Mirror(const qv::InterfaceInfo& engine) {
  static std::mutex mu;
  static std::map<const qv::InterfaceInfo*, std::unique_ptr<qv::InterfaceInfo>> mirrors;
  std::lock_guard lock(mu);
  auto& mirror = mirrors[&engine];
  if (!mirror) {
    std::vector<qv::MemberInfo> members = engine.members();
    if (members.size() > kThunks.size()) throw std::logic_error("too many members to record");
    for (size_t i = 0; i < members.size(); ++i) members[i].thunk = kThunks[i];
    mirror = std::make_unique<qv::InterfaceInfo>(engine.name(), engine.iid(), std::move(members));
  }
  return *mirror;
}

class RecordingObject final : public qv::Object {
 public:
  RecordingObject(std::shared_ptr<Recorder> recorder, qv::ObjectPtr target)
      : recorder_(std::move(recorder)), target_(std::move(target)), mirror_(Mirror(target_->Interface())) {}

  const qv::InterfaceInfo& Interface() const override { return mirror_; }
  void* QueryInterface(const qv::Guid& iid) override {
    return iid == mirror_.iid() || iid == kRecordingIID ? static_cast<void*>(this) : nullptr;
  }
  const qv::ObjectPtr& target() const { return target_; }

  qv::Variant Forward(size_t index, qv::Variant* args) {
    const qv::MemberInfo& m = target_->Interface().members()[index];
    std::span<qv::Variant> values(args, m.params.size());
    for (qv::Variant& v : values) {
      if (!v.is_object()) continue;
      const qv::ObjectPtr o = v.ToObject();
      if (!o) continue;
      if (void* p = o->QueryInterface(kRecordingIID)) v = qv::Variant(static_cast<RecordingObject*>(p)->target());
    }
    const std::string name = NameOf(mirror_) + "." + m.name;
    std::string text = name;
    if (m.kind == qv::kPropertyPut) {
      text += " = " + (values.empty() ? std::string() : Format(values.back()));
    } else if (m.kind == qv::kMethod) {
      size_t shown = values.size();
      while (shown > 0 && values[shown - 1].is_missing()) --shown;
      text += "(";
      for (size_t i = 0; i < shown; ++i) text += (i ? ", " : "") + Format(values[i]);
      text += ")";
    }
    recorder_->CheckFailure(text);
    const bool written = m.kind != qv::kPropertyGet;
    if (written) recorder_->Record(text);
    qv::Variant result = qv::Invoke(*target_, m.name, static_cast<uint16_t>(m.kind), values);
    if (result.is_object()) {
      if (qv::ObjectPtr o = result.ToObject())
        return qv::Variant(qv::ObjectPtr(std::make_shared<RecordingObject>(recorder_, o)));
      return result;
    }
    if (!written) recorder_->Record(text + " -> " + Format(result));
    return result;
  }

 private:
  std::shared_ptr<Recorder> recorder_;
  qv::ObjectPtr target_;
  const qv::InterfaceInfo& mirror_;
};

template <size_t I>
qv::Variant Thunk(void* self, qv::Variant* args) {
  return static_cast<RecordingObject*>(self)->Forward(I, args);
}

// The real engine, loaded by path so that the stand-in's registration
// under the same library name does not hide it.
const qv::LibraryInfo& RealWord() {
  static const qv::LibraryInfo* info = [] {
    for (const std::string& dir : qv::ComponentSearchPath()) {
      const std::string path = dir + "/libword.so";
      if (access(path.c_str(), F_OK) == 0) return qv::LoadLibrary(path).info;
    }
    throw qv::Error(429, "test", "libword.so not found on the component search path");
  }();
  return *info;
}

const qv::ClassInfo& RealApplication() {
  const qv::LibraryInfo& word = RealWord();
  for (size_t i = 0; i < word.class_count; ++i)
    if (std::string(word.classes[i].name) == "Application") return word.classes[i];
  throw qv::Error(429, "test", "libword.so has no Application");
}

std::shared_ptr<Recorder>& CurrentRecorder() {
  static std::shared_ptr<Recorder> recorder;
  return recorder;
}

const qv::InterfaceInfo& DescribeApplication() { return RealApplication().describe(); }

qv::ObjectPtr CreateRecordingApplication() {
  qv::ObjectPtr app = RealApplication().create();
  CurrentRecorder()->set_engine(app);
  return std::make_shared<RecordingObject>(CurrentRecorder(), app);
}

}  // namespace

std::shared_ptr<Recorder> InstallRecordingWord() {
  static const qv::ClassInfo classes[] = {
      {"Application", qv::MakeGuid("{5B1E7C24-93A0-4F6D-8E21-0A4C6D9FF001}"), &DescribeApplication,
       &CreateRecordingApplication}};
  static const qv::LibraryInfo library{qv::kAbiVersion, "Word", "Recording stand-in",
                                       qv::MakeGuid("{5B1E7C24-93A0-4F6D-8E21-0A4C6D9FF000}"),
                                       classes, 1};
  RealWord();
  CurrentRecorder() = std::make_shared<Recorder>();
  qv::RegisterLibrary(&library);
  return CurrentRecorder();
}

void InstallMissingWord() {
  static const qv::LibraryInfo library{qv::kAbiVersion, "Word", "No engine",
                                       qv::MakeGuid("{5B1E7C24-93A0-4F6D-8E21-0A4C6D9FF100}"),
                                       nullptr, 0};
  RealWord();
  qv::RegisterLibrary(&library);
}

void RestoreWord() { qv::RegisterLibrary(&RealWord()); }

}  // namespace qvofcmed_testing
