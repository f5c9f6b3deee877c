// A recursive-descent JSON reader: strict enough to notice a truncated reply.
#include "json.h"

#include <cstdlib>
#include <cstring>

namespace e2e {
namespace {

// Turns a JSON text into a tree of Json values in one forward pass. Parse starts the reader on the
// outermost value; Value picks a branch by the first character, and arrays and objects call it
// again for what they contain. All steps share one position, which moves only forward, and a false
// from any step ends the whole parse.
class Reader {
 public:
  explicit Reader(const std::string& text) : s_(text) {}

  bool Value(Json* out) {
    Space();
    if (at_ >= s_.size()) return false;
    const char c = s_[at_];
    if (c == '{') return Object(out);
    if (c == '[') return Array(out);
    if (c == '"') {
      out->type = Json::Type::kString;
      return String(&out->text);
    }
    if (Word("true")) {
      out->type = Json::Type::kBool;
      out->boolean = true;
      return true;
    }
    if (Word("false")) {
      out->type = Json::Type::kBool;
      // The boolean keeps its default false, since every caller passes a freshly made Json.
      return true;
    }
    if (Word("null")) {
      out->type = Json::Type::kNull;
      return true;
    }
    const char* begin = s_.c_str() + at_;
    char* end = nullptr;
    out->number = std::strtod(begin, &end);
    // No digits consumed means no value starts here, so a stray character or the "]" in "[1,]"
    // fails at this point.
    if (end == begin) return false;
    out->type = Json::Type::kNumber;
    at_ += static_cast<std::size_t>(end - begin);
    return true;
  }

  bool AtEnd() {
    Space();
    return at_ == s_.size();
  }

 private:
  void Space() {
    while (at_ < s_.size() && std::strchr(" \t\r\n", s_[at_])) ++at_;
  }
  bool Word(const char* word) {
    const std::size_t n = std::strlen(word);
    // compare stops at the end of the text, so a cut-off "tru" is simply unequal.
    if (s_.compare(at_, n, word) != 0) return false;
    at_ += n;
    return true;
  }
  bool Take(char c) {
    Space();
    if (at_ < s_.size() && s_[at_] == c) {
      ++at_;
      return true;
    }
    return false;
  }
  bool String(std::string* out) {
    ++at_;  // the opening quote
    while (at_ < s_.size()) {
      const char c = s_[at_++];
      if (c == '"') return true;
      if (c != '\\') {
        out->push_back(c);
        continue;
      }
      if (at_ >= s_.size()) return false;
      const char e = s_[at_++];
      switch (e) {
        case 'n':
          out->push_back('\n');
          break;
        case 't':
          out->push_back('\t');
          break;
        case 'r':
          out->push_back('\r');
          break;
        case 'b':
          out->push_back('\b');
          break;
        case 'f':
          out->push_back('\f');
          break;
        case 'u': {
          if (at_ + 4 > s_.size()) return false;
          // For example, 0041 gives 65, stored as "A", while 00e9 gives 233, stored as "?".
          const long code = std::strtol(s_.substr(at_, 4).c_str(), nullptr, 16);
          at_ += 4;
          // Names and titles here are ASCII; anything else only needs to stay one character.
          out->push_back(code < 0x80 ? static_cast<char>(code) : '?');
          break;
        }
        default:
          out->push_back(e);
      }
    }
    return false;
  }
  bool Array(Json* out) {
    out->type = Json::Type::kArray;
    ++at_;
    if (Take(']')) return true;
    do {
      // The element is built in place; nested calls grow only its own lists, so the pointer to it
      // stays valid.
      out->items.emplace_back();
      if (!Value(&out->items.back())) return false;
    } while (Take(','));
    return Take(']');
  }
  bool Object(Json* out) {
    out->type = Json::Type::kObject;
    ++at_;
    if (Take('}')) return true;
    do {
      Space();
      if (at_ >= s_.size() || s_[at_] != '"') return false;
      out->members.emplace_back();
      if (!String(&out->members.back().first) || !Take(':') || !Value(&out->members.back().second))
        return false;
    } while (Take(','));
    return Take('}');
  }

  // Held by reference: the text must outlive the reader.
  const std::string& s_;
  std::size_t at_ = 0;
};

}  // namespace

const Json& Json::operator[](const std::string& key) const {
  // Static, so the returned reference stays valid and lookups can be chained through absent keys.
  static const Json kMissing;
  for (const auto& member : members) {
    if (member.first == key) return member.second;
  }
  return kMissing;
}

Json Json::Parse(const std::string& text) {
  Json value;
  Reader reader(text);
  // AtEnd rejects text after the value, and a half-filled tree is dropped.
  if (!reader.Value(&value) || !reader.AtEnd()) return Json{};
  return value;
}

}  // namespace e2e
