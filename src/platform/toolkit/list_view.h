// plat::ListView: a report list with one column, items kept in order, each with its text and
// a selection state.
#pragma once
#include <string>
#include <vector>

#include "platform/toolkit/window.h"

namespace plat {

enum class ColumnAlign { kLeft, kCenter, kRight };

class ListView : public Window {
 public:
  // Sets the one column's heading, alignment and width in pixels.
  void InsertColumn(const std::string& heading, ColumnAlign align, int width);
  // Inserts before `index` (at the end when out of range); returns where it went.
  int InsertItem(int index, const std::string& text);
  bool DeleteItem(int index);
  void DeleteAllItems();
  int GetItemCount() const { return static_cast<int>(items_.size()); }
  // "" for an index out of range.
  std::string GetItemText(int index) const;
  bool SetItemSelected(int index, bool selected);
  bool IsItemSelected(int index) const;

 protected:
  bool PreCreateWindow(CreateStruct& cs) override;
  void OnPaint() override;

 private:
  struct Item {
    std::string text;
    bool selected;
  };
  bool Valid(int index) const { return index >= 0 && index < GetItemCount(); }

  std::vector<Item> items_;
  std::string heading_;
  ColumnAlign align_ = ColumnAlign::kLeft;
  int columnWidth_ = 0;
};

}  // namespace plat
