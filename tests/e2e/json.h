// A small JSON reader for what the compositor's tools print (swaymsg's trees and outputs).
#pragma once
#include <string>
#include <utility>
#include <vector>

namespace e2e {

struct Json {
  enum class Type { kInvalid, kNull, kBool, kNumber, kString, kArray, kObject };
  Type type = Type::kInvalid;
  bool boolean = false;
  double number = 0;
  std::string text;
  std::vector<Json> items;                            // of an array
  std::vector<std::pair<std::string, Json>> members;  // of an object, in their order

  // The member `key` of an object; an invalid value when there is none.
  const Json& operator[](const std::string& key) const;
  int Int() const { return static_cast<int>(number); }
  bool ok() const { return type != Type::kInvalid; }

  // The whole text as one value; an invalid value when it is not JSON.
  static Json Parse(const std::string& text);
};

// Every object in the tree below `root` (itself included) for which `match` holds, depth first.
template <typename Match>
void CollectObjects(const Json& root, const Match& match, std::vector<const Json*>* out) {
  if (root.type == Json::Type::kObject && match(root)) out->push_back(&root);
  for (const Json& item : root.items) CollectObjects(item, match, out);
  for (const auto& member : root.members) CollectObjects(member.second, match, out);
}

}  // namespace e2e
