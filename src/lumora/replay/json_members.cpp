#include <nlohmann/json.hpp>
#include <string>
#include <unordered_map>

#include <lumora/replay/json_members.h>

namespace lumora::replay::detail {
namespace {

using Json = nlohmann::json;

JsonMember Of(JsonMember::Kind kind) {
  JsonMember member;
  member.kind = kind;
  return member;
}

// Keeps the members of depth 1 (and the texts of a list at depth 2); counts
// the depth of everything else and stops past the limit.
class MembersReader {
 public:
  explicit MembersReader(std::string& why) : why_(why) {}

  bool null() { return Scalar(JsonMember{}); }
  bool boolean(bool value) {
    JsonMember member = Of(JsonMember::Kind::Boolean);
    member.boolean = value;
    return Scalar(std::move(member));
  }
  bool number_integer(Json::number_integer_t value) {
    JsonMember member = Of(JsonMember::Kind::Integer);
    member.integer = value;
    return Scalar(std::move(member));
  }
  bool number_unsigned(Json::number_unsigned_t value) {
    JsonMember member = Of(JsonMember::Kind::Integer);
    member.tooLarge = value > static_cast<Json::number_unsigned_t>(INT64_MAX);
    member.integer = member.tooLarge ? INT64_MAX : static_cast<std::int64_t>(value);
    return Scalar(std::move(member));
  }
  bool number_float(Json::number_float_t, const Json::string_t&) { return Scalar(JsonMember{}); }
  bool string(Json::string_t& value) {
    if (depth_ == 2 && list_) {
      if (list_->texts.size() == kMaxListTexts) {
        Spoil();
        return true;
      }
      list_->texts.push_back(std::move(value));
      return true;
    }
    JsonMember member = Of(JsonMember::Kind::Text);
    member.text = std::move(value);
    return Scalar(std::move(member));
  }
  bool binary(Json::binary_t&) { return Scalar(JsonMember{}); }

  bool start_object(std::size_t) {
    if (depth_ == 0) {
      ++depth_;
      return true;
    }
    Spoil();
    return Deeper();
  }
  bool key(Json::string_t& name) {
    if (depth_ == 1) key_ = std::move(name);
    return true;
  }
  bool end_object() {
    --depth_;
    return true;
  }
  bool start_array(std::size_t) {
    if (depth_ == 0) {
      why_ = "not a JSON object";
      return false;
    }
    if (depth_ == 1) {
      list_ = &Put(Of(JsonMember::Kind::TextList));
    } else {
      Spoil();
    }
    return Deeper();
  }
  bool end_array() {
    if (--depth_ == 1) list_ = nullptr;
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) {
    if (why_.empty()) why_ = "not a JSON object";
    return false;
  }

  JsonMembers members;

 private:
  bool Deeper() {
    if (++depth_ > kMaxDepth) {
      why_ = "nested deeper than " + std::to_string(kMaxDepth) + " levels";
      return false;
    }
    return true;
  }

  // A value at depth 1 is a member; one inside a list makes it no list of texts.
  bool Scalar(JsonMember member) {
    if (depth_ == 0) {
      why_ = "not a JSON object";
      return false;
    }
    if (depth_ == 1) {
      Put(std::move(member));
    } else {
      Spoil();
    }
    return true;
  }

  // Something other than a text inside the member at depth 1.
  void Spoil() {
    if (depth_ == 1) {
      Put(JsonMember{});
    } else if (list_) {
      list_->kind = JsonMember::Kind::Other;
      list_->texts.clear();
      list_ = nullptr;
    }
  }

  // Through an index of the names kept, so that an object of many members
  // costs its length, not the square of its member count.
  JsonMember& Put(JsonMember member) {
    const auto [at, added] = index_.try_emplace(key_, members.members.size());
    if (!added) return members.members[at->second].second = std::move(member);
    return members.members.emplace_back(std::move(key_), std::move(member)).second;
  }

  std::string& why_;
  std::unordered_map<std::string, std::size_t> index_;
  std::size_t depth_ = 0;
  std::string key_;
  JsonMember* list_ = nullptr;
};

}  // namespace

const JsonMember* JsonMembers::Find(std::string_view name) const {
  for (const auto& [key, value] : members) {
    if (key == name) return &value;
  }
  return nullptr;
}

const std::string* JsonMembers::Text(std::string_view name) const {
  const JsonMember* member = Find(name);
  return member && member->kind == JsonMember::Kind::Text ? &member->text : nullptr;
}

std::optional<JsonMembers> ReadMembers(std::string_view text, std::string& why) {
  MembersReader reader(why);
  why.clear();
  // nlohmann's reader takes a NUL byte for the end of the text: a JSON text
  // holds none, so one would hide what follows it.
  if (text.find('\0') != std::string_view::npos) {
    why = "not a JSON object";
    return std::nullopt;
  }
  if (!Json::sax_parse(text, &reader)) {
    if (why.empty()) why = "not a JSON object";
    return std::nullopt;
  }
  return std::move(reader.members);
}

}  // namespace lumora::replay::detail
