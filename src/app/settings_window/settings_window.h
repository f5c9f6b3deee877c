// SettingsWindow: the GTK window over a SettingsForm. Each control sets one value of the form;
// the buttons save, revert, take the defaults and close; a live preview shows the values as
// edited a moment after the last change.
#pragma once
#include <gtk/gtk.h>

#include <string>
#include <vector>

#include "app/settings_window/live_preview.h"
#include "settings/settings_form.h"

class SettingsWindow {
 public:
  explicit SettingsWindow(SettingsForm& form);
  SettingsWindow(const SettingsWindow&) = delete;
  SettingsWindow& operator=(const SettingsWindow&) = delete;
  ~SettingsWindow();

  // Shows the window; gtk_main then runs until it is closed.
  void Show();

 private:
  // One list page: the play list or the pictures.
  struct ListPage {
    GtkListStore* store = nullptr;
    GtkWidget* view = nullptr;
    bool music = false;
    std::string pickedFolder;  // where the last pick of this page was made; "" before one
  };

  GtkWidget* BuildFishPage();
  GtkWidget* BuildScenePage();
  GtkWidget* BuildSoundPage();
  GtkWidget* BuildMusicPage();
  GtkWidget* BuildPicturesPage();
  GtkWidget* BuildListPage(ListPage& page, const char* note);
  GtkWidget* Scale(int lo, int hi, int step);
  // The control sets the form's value through `set` whenever the user changes it.
  void Bind(GtkWidget* range, void (SettingsForm::*set)(int));
  void Bind(GtkWidget* toggle, void (SettingsForm::*set)(bool));
  static void OnControl(GtkWidget* control, gpointer self);

  // The controls from the form's values, without taking them as changes; the preview restarts
  // with them when asked.
  void Refresh(bool restartPreview = true);
  void FillList(ListPage& page, const std::vector<std::string>& items);
  void FillBackdropChoice();
  // After every change by the user: the title, the fish total, the preview's restart.
  void Changed(bool restartPreview = true);
  void ShowProblem(const std::string& text);
  void SchedulePreview();
  void RestartPreview();

  void Save();
  void Revert();
  void Defaults();
  // True when the window may go: no unsaved changes, or the user chose to save or drop them.
  bool MayClose();
  void Close();
  void AddFiles(ListPage& page);
  void MoveSelected(ListPage& page, int delta);
  void RemoveSelected(ListPage& page);
  int Selected(const ListPage& page) const;
  int Ask(const char* title, const std::string& text,
          const std::vector<std::pair<const char*, int>>& buttons);

  static gboolean OnDelete(GtkWidget*, GdkEvent*, gpointer self);
  static gboolean OnPreviewTimer(gpointer self);
  static gboolean OnWatchTimer(gpointer self);
  static void OnPreviewRealize(GtkWidget*, gpointer self);

  SettingsForm& form_;
  LivePreview preview_;
  bool updating_ = false;  // Refresh is setting the controls
  bool embedded_ = false;  // X11: the preview runs inside the window
  guint previewTimer_ = 0, watchTimer_ = 0;

  GtkWidget* window_ = nullptr;
  GtkWidget* problem_ = nullptr;
  GtkWidget* previewArea_ = nullptr;
  GtkWidget* previewStatus_ = nullptr;
  GtkWidget* previewSound_ = nullptr;
  bool showsCheck_ = false;  // the problem line shows a broken rule
  GtkWidget* fish_[kSpeciesCount] = {};
  GtkWidget* fishTotal_ = nullptr;
  GtkWidget* bubbles_ = nullptr;
  GtkWidget* light_ = nullptr;
  GtkWidget* backdrop_ = nullptr;
  GtkWidget* backdropPicture_ = nullptr;
  GtkWidget* ambient_ = nullptr;
  GtkWidget* music_ = nullptr;
  GtkWidget* ownMusic_ = nullptr;
  GtkWidget* mode_[3] = {};
  ListPage playList_, pictures_;
  struct Binding {
    GtkWidget* widget;
    void (SettingsForm::*setInt)(int);
    void (SettingsForm::*setBool)(bool);
  };
  std::vector<Binding> bindings_;
};
