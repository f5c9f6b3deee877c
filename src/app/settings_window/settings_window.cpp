// SettingsWindow: the pages of controls, the buttons and their questions, and the preview's
// place in the window.
#include "app/settings_window/settings_window.h"

#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif

#include <cstdio>
#include <utility>

namespace {

// The preview starts this long after the last change, so a slider being dragged restarts it
// once.
constexpr guint kPreviewDelayMs = 500;
// How often the window looks whether the preview ended on its own.
constexpr guint kWatchMs = 250;
// The least size the preview's area asks for, in GTK's units; the area is packed without
// expanding, so a larger window gives its extra width to the pages.
constexpr int kPreviewWidth = 400, kPreviewHeight = 300;

// Signal handlers get the window back through their user data.
template <typename F>
void Connect(gpointer widget, const char* signal, F handler, SettingsWindow* self) {
  // G_CALLBACK drops the handler's type, so the compiler no longer checks it against the signal.
  // Each handler must take the signal's own arguments first and the window last, or it reads the
  // wrong ones.
  g_signal_connect(widget, signal, G_CALLBACK(handler), self);
}

// The label comes back with a floating reference, which the container it is packed into takes
// over. The wrapping width of 60 characters can be changed afterwards, as the constructor does for
// the preview's status.
GtkWidget* Note(const char* text) {
  GtkWidget* label = gtk_label_new(text);
  gtk_label_set_line_wrap(GTK_LABEL(label), TRUE);
  gtk_label_set_xalign(GTK_LABEL(label), 0);
  gtk_label_set_max_width_chars(GTK_LABEL(label), 60);
  return label;
}

// A row of a page's grid: the label names the control, and its mnemonic reaches it.
void Row(GtkWidget* grid, int row, const char* label, GtkWidget* control) {
  GtkWidget* name = gtk_label_new_with_mnemonic(label);
  gtk_label_set_xalign(GTK_LABEL(name), 0);
  gtk_label_set_mnemonic_widget(GTK_LABEL(name), control);
  gtk_widget_set_hexpand(control, TRUE);
  gtk_grid_attach(GTK_GRID(grid), name, 0, row, 1, 1);
  gtk_grid_attach(GTK_GRID(grid), control, 1, row, 1, 1);
}

// Row fills columns 0 and 1 of this grid; the fish page attaches its own cells and uses four
// columns.
GtkWidget* Grid() {
  GtkWidget* grid = gtk_grid_new();
  gtk_grid_set_row_spacing(GTK_GRID(grid), 8);
  gtk_grid_set_column_spacing(GTK_GRID(grid), 12);
  gtk_container_set_border_width(GTK_CONTAINER(grid), 12);
  return grid;
}

// Adding 0.5 before the cast rounds to the nearest whole number, so 41.7 gives 42 where a bare
// cast would give 41. This holds for values from 0 up, and each scale made here starts at 0.
int Value(GtkWidget* range) {
  return static_cast<int>(gtk_range_get_value(GTK_RANGE(range)) + 0.5);
}

// GTK takes over the returned string and frees it with g_free, so it has to be allocated by GLib.
gchar* PerCent(GtkScale*, gdouble value, gpointer) {
  return g_strdup_printf("%d %%", static_cast<int>(value + 0.5));
}

// The music volume is kept as 0..1000 (1000 normal) and shown in per cent.
gchar* PerMille(GtkScale*, gdouble value, gpointer) {
  // Dividing by 10 turns thousandths into per cent, rounded: 1000 shows as "100 %" and 255 as "26
  // %".
  return g_strdup_printf("%d %%", static_cast<int>(value / 10 + 0.5));
}

// "/home/reef.png" gives "reef.png", and a name without a slash comes back whole.
std::string BaseName(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The folder of a file, where the next pick most likely is; "" for a name without one.
std::string FolderOf(const std::string& path) {
  // g_path_get_dirname answers "." for a name without a slash, which would pass for a real folder,
  // so that case is settled first.
  if (path.find('/') == std::string::npos) return "";
  gchar* folder = g_path_get_dirname(path.c_str());
  // Copied before g_free takes GLib's buffer away.
  const std::string found = folder;
  g_free(folder);
  return found;
}

}  // namespace

// Builds the widgets first and fills them from the form afterwards: Refresh and Changed touch the
// controls of all five pages, the total and the problem line, so these have to exist by then. The
// form should be loaded beforehand, as main does, since nothing here reads the file.
SettingsWindow::SettingsWindow(SettingsForm& form) : form_(form) {
  window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window_), "Quillfin Settings");
  gtk_window_set_icon_name(GTK_WINDOW(window_), "quillfin");
  Connect(window_, "delete-event", &SettingsWindow::OnDelete, this);

  GtkWidget* outer = gtk_box_new(GTK_ORIENTATION_VERTICAL, 8);
  gtk_container_set_border_width(GTK_CONTAINER(outer), 12);
  gtk_container_add(GTK_CONTAINER(window_), outer);

  GtkWidget* note = Note(
      "Changes take effect the next time the aquarium starts. The preview shows them as "
      "they are edited; it writes nothing.");
  gtk_box_pack_start(GTK_BOX(outer), note, FALSE, FALSE, 0);
  problem_ = Note("");
  gtk_widget_set_name(problem_, "problem");
  gtk_box_pack_start(GTK_BOX(outer), problem_, FALSE, FALSE, 0);

  GtkWidget* middle = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 12);
  gtk_box_pack_start(GTK_BOX(outer), middle, TRUE, TRUE, 0);
  GtkWidget* pages = gtk_notebook_new();
  gtk_box_pack_start(GTK_BOX(middle), pages, TRUE, TRUE, 0);
  // The pages are built while this array is initialised, which also fills in the control members
  // and connects their handlers.
  const std::pair<const char*, GtkWidget*> tabs[] = {{"_Fish", BuildFishPage()},
                                                     {"Sce_ne", BuildScenePage()},
                                                     {"_Volume", BuildSoundPage()},
                                                     {"_Music", BuildMusicPage()},
                                                     {"P_ictures", BuildPicturesPage()}};
  for (const auto& [name, page] : tabs)
    gtk_notebook_append_page(GTK_NOTEBOOK(pages), page, gtk_label_new_with_mnemonic(name));

#ifdef GDK_WINDOWING_X11
  // Drawing into our window needs an X window id, so this is true on an X11 display alone. On any
  // other display, or in a build without X11 support, the preview is a full-screen copy started
  // with a button.
  embedded_ = GDK_IS_X11_DISPLAY(gdk_display_get_default());
#endif
  GtkWidget* side = gtk_box_new(GTK_ORIENTATION_VERTICAL, 6);
  gtk_box_pack_start(GTK_BOX(middle), side, FALSE, FALSE, 0);
  if (embedded_) {
    gtk_box_pack_start(GTK_BOX(side), gtk_label_new("Preview"), FALSE, FALSE, 0);
    previewArea_ = gtk_drawing_area_new();
    gtk_widget_set_name(previewArea_, "preview");
    gtk_widget_set_size_request(previewArea_, kPreviewWidth, kPreviewHeight);
    // The aquarium draws this window's pixels; GTK must not paint over them.
    gtk_widget_set_app_paintable(previewArea_, TRUE);
    // The area has no window, and so no id, until GTK realizes it; the first embedded preview is
    // scheduled from there.
    Connect(previewArea_, "realize", &SettingsWindow::OnPreviewRealize, this);
    gtk_box_pack_start(GTK_BOX(side), previewArea_, FALSE, FALSE, 0);
    previewSound_ = gtk_check_button_new_with_label("Sound in the preview");
    gtk_widget_set_tooltip_text(previewSound_,
                                "The preview plays the built-in sound or your music at the "
                                "volumes set here.");
    // The swapped form passes the window as the first argument, so the handler can leave out the
    // button. The check box belongs to the preview and not to the form, so it schedules a restart
    // without going through Changed.
    g_signal_connect_swapped(previewSound_, "toggled",
                             G_CALLBACK(+[](SettingsWindow* self) { self->SchedulePreview(); }),
                             this);
    gtk_box_pack_start(GTK_BOX(side), previewSound_, FALSE, FALSE, 0);
  }
  previewStatus_ =
      Note(embedded_ ? "" : "The preview runs full screen; any key or the mouse ends it.");
  gtk_label_set_max_width_chars(GTK_LABEL(previewStatus_), 40);
  gtk_box_pack_start(GTK_BOX(side), previewStatus_, FALSE, FALSE, 0);

  GtkWidget* buttons = gtk_button_box_new(GTK_ORIENTATION_HORIZONTAL);
  gtk_button_box_set_layout(GTK_BUTTON_BOX(buttons), GTK_BUTTONBOX_END);
  gtk_box_set_spacing(GTK_BOX(buttons), 6);
  gtk_box_pack_end(GTK_BOX(outer), buttons, FALSE, FALSE, 0);
  struct Button {
    const char* label;
    const char* tip;
    void (*act)(GtkButton*, gpointer);
  };
  // The functions capture nothing and so convert to plain function pointers; the window reaches
  // them as the signal's user data. The order here is the order on screen, and the loop below
  // finds the preview button by its index 2, so an entry put in before it means changing that
  // index.
  const Button list[] = {
      {"_Defaults", "The values of a first start; the play list and the pictures stay.",
       [](GtkButton*, gpointer p) { static_cast<SettingsWindow*>(p)->Defaults(); }},
      {"_Revert", "Back to the settings as they were read.",
       [](GtkButton*, gpointer p) { static_cast<SettingsWindow*>(p)->Revert(); }},
      {"_Preview", "The aquarium full screen with these values.",
       [](GtkButton*, gpointer p) { static_cast<SettingsWindow*>(p)->RestartPreview(); }},
      {"_Save", "Write the settings file.",
       [](GtkButton*, gpointer p) { static_cast<SettingsWindow*>(p)->Save(); }},
      {"_Close", "Close the window; unsaved changes are asked about.",
       [](GtkButton*, gpointer p) { static_cast<SettingsWindow*>(p)->Close(); }},
  };
  for (const Button& b : list) {
    if (embedded_ && b.act == list[2].act) continue;  // the preview is in the window
    GtkWidget* button = gtk_button_new_with_mnemonic(b.label);
    gtk_widget_set_tooltip_text(button, b.tip);
    g_signal_connect(button, "clicked", G_CALLBACK(b.act), this);
    gtk_container_add(GTK_CONTAINER(buttons), button);
  }

  // The widgets now get the form's values. No preview is asked for here, because the area is not
  // realized yet; OnPreviewRealize schedules the first one.
  Refresh(false);
  // After Refresh, whose check of the values may write to the same line: a problem from loading
  // takes its place.
  if (!form_.Problem().empty()) ShowProblem(form_.Problem());
  watchTimer_ = g_timeout_add(kWatchMs, &SettingsWindow::OnWatchTimer, this);
}

// Both timers carry a bare pointer to this window, so they must be gone before it is. The id of
// the preview timer is nonzero only while it is pending, because OnPreviewTimer clears it.
// Stopping the preview here also covers the ways out that skip Close, such as the signals main
// turns into gtk_main_quit.
SettingsWindow::~SettingsWindow() {
  if (previewTimer_) g_source_remove(previewTimer_);
  if (watchTimer_) g_source_remove(watchTimer_);
  preview_.Stop();
}

// Showing the window realizes the preview area too, which sets off the first embedded preview.
void SettingsWindow::Show() { gtk_widget_show_all(window_); }

// Ties a scale to a setter of the form. The type of the setter picks between the two overloads,
// and each binding holds one setter and a null for the other kind. OnControl uses that null to
// tell how to read the widget.
void SettingsWindow::Bind(GtkWidget* range, void (SettingsForm::*set)(int)) {
  bindings_.push_back({range, set, nullptr});
  Connect(range, "value-changed", &SettingsWindow::OnControl, this);
}

// The same for a check box: its signal is "toggled", and the int setter is the null one.
void SettingsWindow::Bind(GtkWidget* toggle, void (SettingsForm::*set)(bool)) {
  bindings_.push_back({toggle, nullptr, set});
  Connect(toggle, "toggled", &SettingsWindow::OnControl, this);
}

// One handler serves all bound controls: it looks the sender up in bindings_, passes its value to
// the form through the stored setter, and lets Changed bring the rest of the window up to date.
void SettingsWindow::OnControl(GtkWidget* control, gpointer self) {
  auto* w = static_cast<SettingsWindow*>(self);
  // Refresh sets controls from the form, and that emits the same signals as a user's edit. Without
  // this return each of them would be written back and counted as a change while the other
  // controls still show old values.
  if (w->updating_) return;
  for (const Binding& b : w->bindings_) {
    if (b.widget != control) continue;
    if (b.setInt) (w->form_.*b.setInt)(Value(control));
    if (b.setBool) (w->form_.*b.setBool)(gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(control)));
  }
  w->Changed();
}

// A fixed width of 240 keeps the slider usable next to its label; -1 leaves the height to GTK.
GtkWidget* SettingsWindow::Scale(int lo, int hi, int step) {
  GtkWidget* scale = gtk_scale_new_with_range(GTK_ORIENTATION_HORIZONTAL, lo, hi, step);
  gtk_scale_set_digits(GTK_SCALE(scale), 0);
  gtk_scale_set_value_pos(GTK_SCALE(scale), GTK_POS_RIGHT);
  gtk_widget_set_size_request(scale, 240, -1);
  return scale;
}

// Lays the species out in two blocks of five, each a label and a spin button, with the note in row
// 0 and the total in row 6. The spin buttons are not bound through Bind, since SetFish needs the
// species' index as well as the number.
GtkWidget* SettingsWindow::BuildFishPage() {
  GtkWidget* grid = Grid();
  gtk_grid_attach(GTK_GRID(grid), Note("Fish of each of the ten species."), 0, 0, 4, 1);
  for (int j = 0; j < kSpeciesCount; ++j) {
    fish_[j] = gtk_spin_button_new_with_range(0, SettingsForm::kMaxFishEach, 1);
    gtk_spin_button_set_numeric(GTK_SPIN_BUTTON(fish_[j]), TRUE);
    char label[32];
    // The underscore marks the Alt key of the label: digits 1 to 9 for the first nine and 0 for
    // the tenth, as "1_0" underlines its last digit. The tenth format takes no argument, and
    // printf ignores the extra one.
    std::snprintf(label, sizeof label, j < 9 ? "Species _%d" : "Species 1_0", j + 1);
    GtkWidget* name = gtk_label_new_with_mnemonic(label);
    gtk_label_set_xalign(GTK_LABEL(name), 0);
    gtk_label_set_mnemonic_widget(GTK_LABEL(name), fish_[j]);
    // For j = 7, the eighth species, this gives row 1 + 2 = 3 and column 2, with its spin button
    // in column 3.
    const int row = 1 + j % 5, column = 2 * (j / 5);
    gtk_grid_attach(GTK_GRID(grid), name, column, row, 1, 1);
    gtk_grid_attach(GTK_GRID(grid), fish_[j], column + 1, row, 1, 1);
    Connect(
        fish_[j], "value-changed",
        +[](GtkSpinButton* spin, SettingsWindow* self) {
          // The same guard as in OnControl, for values set by Refresh.
          if (self->updating_) return;
          // A handler without captures cannot know its index, so it finds it by comparing the
          // sender with the stored widgets.
          for (int k = 0; k < kSpeciesCount; ++k) {
            if (GTK_WIDGET(spin) == self->fish_[k])
              self->form_.SetFish(k, gtk_spin_button_get_value_as_int(spin));
          }
          self->Changed();
        },
        this);
  }
  fishTotal_ = Note("");
  gtk_grid_attach(GTK_GRID(grid), fishTotal_, 0, 6, 4, 1);
  return grid;
}

// Three of the controls go through Bind; the picture box has a handler of its own because its
// choice is a position in a list that changes with the Pictures page.
GtkWidget* SettingsWindow::BuildScenePage() {
  GtkWidget* grid = Grid();
  bubbles_ = Scale(0, SettingsForm::kMaxBubbles, 1);
  Row(grid, 0, "_Bubbles in each column", bubbles_);
  light_ = Scale(0, 100, 1);
  g_signal_connect(light_, "format-value", G_CALLBACK(PerCent), nullptr);
  Row(grid, 1, "_Light", light_);
  backdrop_ = gtk_check_button_new_with_mnemonic("Show the backdrop s_heet behind the fish");
  gtk_grid_attach(GTK_GRID(grid), backdrop_, 0, 2, 2, 1);
  Bind(bubbles_, &SettingsForm::SetBubbles);
  Bind(light_, &SettingsForm::SetLight);
  Bind(backdrop_, &SettingsForm::SetBackdrop);
  backdropPicture_ = gtk_combo_box_text_new();
  Row(grid, 3, "B_ackdrop picture", backdropPicture_);
  gtk_grid_attach(GTK_GRID(grid),
                  Note("The sheet shows the built-in reef, or one of your pictures (add them on "
                       "the Pictures page), filling the sheet and cropped to keep its shape."),
                  0, 4, 2, 1);
  Connect(
      backdropPicture_, "changed",
      +[](GtkComboBox* box, SettingsWindow* self) {
        // FillBackdropChoice empties and refills the box, and each step can emit "changed"; taken
        // as choices, those would replace the chosen picture in the form.
        if (self->updating_) return;
        const int index = gtk_combo_box_get_active(box);
        const auto& pictures = self->form_.Values().pictures;
        // Entry 0 is the built-in reef, so entry 1 stands for pictures[0]. The reef, and the -1
        // GTK gives when no entry is active, are both stored as an empty path.
        self->form_.SetBackdropPicture(index >= 1 && index <= static_cast<int>(pictures.size())
                                           ? pictures[index - 1]
                                           : std::string());
        self->Changed();
      },
      this);
  return grid;
}

GtkWidget* SettingsWindow::BuildSoundPage() {
  GtkWidget* grid = Grid();
  ambient_ = Scale(0, 100, 1);
  g_signal_connect(ambient_, "format-value", G_CALLBACK(PerCent), nullptr);
  Row(grid, 0, "_Built-in sound volume", ambient_);
  // The scale runs in thousandths, and its step of 10 is one per cent as shown.
  music_ = Scale(0, SettingsForm::kMaxMusicVolume, 10);
  g_signal_connect(music_, "format-value", G_CALLBACK(PerMille), nullptr);
  Row(grid, 1, "Volume of your m_usic", music_);
  gtk_grid_attach(GTK_GRID(grid),
                  Note("The built-in sound plays unless your own music is switched on (Music "
                       "page). A screensaver copy is silent unless started with --sound."),
                  0, 2, 2, 1);
  Bind(ambient_, &SettingsForm::SetAmbientVolume);
  Bind(music_, &SettingsForm::SetMusicVolume);
  return grid;
}

GtkWidget* SettingsWindow::BuildMusicPage() {
  GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 6);
  gtk_container_set_border_width(GTK_CONTAINER(box), 12);
  ownMusic_ =
      gtk_check_button_new_with_mnemonic("Pla_y my own music instead of the built-in sound");
  gtk_box_pack_start(GTK_BOX(box), ownMusic_, FALSE, FALSE, 0);
  GtkWidget* modes = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 12);
  const char* names[3] = {"Repeat _one track", "Repeat the whole _list", "Any _track at random"};
  for (int m = 0; m < 3; ++m) {
    // The first button is made without a group and the others join its group, so mode_[0] has to
    // come first.
    mode_[m] = m == 0 ? gtk_radio_button_new_with_mnemonic(nullptr, names[m])
                      : gtk_radio_button_new_with_mnemonic_from_widget(GTK_RADIO_BUTTON(mode_[0]),
                                                                       names[m]);
    gtk_box_pack_start(GTK_BOX(modes), mode_[m], FALSE, FALSE, 0);
    Connect(
        mode_[m], "toggled",
        +[](GtkToggleButton* b, SettingsWindow* self) {
          // Picking another mode emits "toggled" twice, once for the button going off and once for
          // the one coming on. Only the latter is taken, so one click makes one change.
          if (self->updating_ || !gtk_toggle_button_get_active(b)) return;
          for (int k = 0; k < 3; ++k) {
            // The position in mode_ is the numeric value of PlayMode, and Refresh uses the same
            // cast the other way. The order of the names above therefore has to follow the enum.
            if (GTK_WIDGET(b) == self->mode_[k]) self->form_.SetPlayMode(static_cast<PlayMode>(k));
          }
          self->Changed();
        },
        this);
  }
  gtk_box_pack_start(GTK_BOX(box), modes, FALSE, FALSE, 0);
  Bind(ownMusic_, &SettingsForm::SetOwnMusic);
  // Set before BuildListPage reads it for the column title. AddFiles, MoveSelected and
  // RemoveSelected later go by it to choose between tracks and pictures.
  playList_.music = true;
  gtk_box_pack_start(GTK_BOX(box),
                     BuildListPage(playList_, "The play list: MP3, WAV or MPEG files, in order."),
                     TRUE, TRUE, 0);
  return box;
}

GtkWidget* SettingsWindow::BuildPicturesPage() {
  GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 6);
  gtk_container_set_border_width(GTK_CONTAINER(box), 12);
  gtk_box_pack_start(GTK_BOX(box),
                     BuildListPage(pictures_,
                                   "Your background pictures: JPEG, PNG or BMP, at most 10. One "
                                   "of them can be the backdrop (Scene page)."),
                     TRUE, TRUE, 0);
  return box;
}

// Builds the list and its buttons for both the play list and the pictures, and stores the model
// and view in the page for the later calls. The page must stay at its address as long as the
// buttons exist, since they keep a pointer to it.
GtkWidget* SettingsWindow::BuildListPage(ListPage& page, const char* note) {
  GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 6);
  gtk_box_pack_start(GTK_BOX(box), Note(note), FALSE, FALSE, 0);
  page.store = gtk_list_store_new(1, G_TYPE_STRING);
  page.view = gtk_tree_view_new_with_model(GTK_TREE_MODEL(page.store));
  // The view holds its own reference, so ours is given up; page.store stays valid for as long as
  // the view keeps this model.
  g_object_unref(page.store);
  gtk_tree_view_append_column(
      GTK_TREE_VIEW(page.view),
      gtk_tree_view_column_new_with_attributes(page.music ? "Music List" : "Pictures",
                                               gtk_cell_renderer_text_new(), "text", 0, nullptr));
  GtkWidget* scroll = gtk_scrolled_window_new(nullptr, nullptr);
  gtk_widget_set_size_request(scroll, -1, 160);
  gtk_container_add(GTK_CONTAINER(scroll), page.view);
  gtk_box_pack_start(GTK_BOX(box), scroll, TRUE, TRUE, 0);
  GtkWidget* row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 6);
  struct Action {
    const char* label;
    void (*act)(SettingsWindow*, ListPage&);
  };
  // The four actions differ in a function and, for the moves, in a direction: -1 goes towards the
  // top of the list and 1 towards its end.
  const Action actions[] = {
      {"_Add…", [](SettingsWindow* w, ListPage& p) { w->AddFiles(p); }},
      {"R_emove", [](SettingsWindow* w, ListPage& p) { w->RemoveSelected(p); }},
      {"_Up", [](SettingsWindow* w, ListPage& p) { w->MoveSelected(p, -1); }},
      {"Dow_n", [](SettingsWindow* w, ListPage& p) { w->MoveSelected(p, 1); }},
  };
  for (const Action& a : actions) {
    GtkWidget* button = gtk_button_new_with_mnemonic(a.label);
    // A click handler gets a single user pointer, and that is the window. The page and the action
    // travel as named data on the button instead, and the handler reads them back under the same
    // two names.
    g_object_set_data(G_OBJECT(button), "page", &page);
    g_object_set_data(G_OBJECT(button), "act", reinterpret_cast<gpointer>(a.act));
    Connect(
        button, "clicked",
        +[](GtkButton* b, SettingsWindow* self) {
          // The cast has to name exactly the type the function had when it was stored, as a call
          // through another type is undefined.
          auto* act = reinterpret_cast<void (*)(SettingsWindow*, ListPage&)>(
              g_object_get_data(G_OBJECT(b), "act"));
          act(self, *static_cast<ListPage*>(g_object_get_data(G_OBJECT(b), "page")));
        },
        this);
    gtk_box_pack_start(GTK_BOX(row), button, FALSE, FALSE, 0);
  }
  gtk_box_pack_start(GTK_BOX(box), row, FALSE, FALSE, 0);
  return box;
}

// Carries the form's values into the controls, the opposite way to the handlers. It is called
// whenever the form changed by other means than a control: at construction, after a load, save,
// revert or defaults, and after an edit of a list.
void SettingsWindow::Refresh(bool restartPreview) {
  // Keeps the handlers from writing half-updated values back into the form while the controls are
  // set one after another.
  updating_ = true;
  const SettingsValues& v = form_.Values();
  for (int j = 0; j < kSpeciesCount; ++j)
    gtk_spin_button_set_value(GTK_SPIN_BUTTON(fish_[j]), v.fish[j]);
  gtk_range_set_value(GTK_RANGE(bubbles_), v.bubbles);
  gtk_range_set_value(GTK_RANGE(light_), v.light);
  gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(backdrop_), v.backdrop);
  gtk_range_set_value(GTK_RANGE(ambient_), v.ambientVolume);
  gtk_range_set_value(GTK_RANGE(music_), v.musicVolume);
  gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(ownMusic_), v.ownMusic);
  // Switching one radio button on switches the others of its group off, so one call is enough.
  gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(mode_[static_cast<int>(v.playMode)]), TRUE);
  FillList(playList_, v.playList);
  FillList(pictures_, v.pictures);
  FillBackdropChoice();
  // Cleared before Changed, which schedules no preview while the flag is set. The whole refresh
  // thus ends in a single update.
  updating_ = false;
  Changed(restartPreview);
}

void SettingsWindow::FillList(ListPage& page, const std::vector<std::string>& items) {
  // Read before the store is cleared, since clearing drops the selection.
  const int keep = Selected(page);
  gtk_list_store_clear(page.store);
  for (const std::string& item : items) {
    GtkTreeIter it;
    gtk_list_store_append(page.store, &it);
    gtk_list_store_set(page.store, &it, 0, item.c_str(), -1);
  }
  // The selection is kept by position, not by file. With three rows and row 1 removed, the file
  // that was in row 2 is selected next; with the last row removed, the index is out of range and
  // nothing is selected.
  if (keep >= 0 && keep < static_cast<int>(items.size())) {
    GtkTreePath* path = gtk_tree_path_new_from_indices(keep, -1);
    gtk_tree_selection_select_path(gtk_tree_view_get_selection(GTK_TREE_VIEW(page.view)), path);
    gtk_tree_path_free(path);
  }
}

void SettingsWindow::FillBackdropChoice() {
  // Refresh calls this with the flag already set and relies on it afterwards, so the old value is
  // put back rather than false.
  const bool was = updating_;
  updating_ = true;
  const SettingsValues& v = form_.Values();
  GtkComboBoxText* box = GTK_COMBO_BOX_TEXT(backdropPicture_);
  gtk_combo_box_text_remove_all(box);
  gtk_combo_box_text_append_text(box, "The built-in reef");
  // Stays at the built-in reef when no picture matches, for instance when the chosen one has been
  // removed from the list.
  int active = 0;
  for (std::size_t i = 0; i < v.pictures.size(); ++i) {
    gtk_combo_box_text_append_text(box, BaseName(v.pictures[i]).c_str());
    // Compared by full path, although the box shows the bare file name. With the second of two
    // pictures as the backdrop, i is 1 and entry 2 becomes active.
    if (v.pictures[i] == v.backdropPicture) active = static_cast<int>(i) + 1;
  }
  gtk_combo_box_set_active(GTK_COMBO_BOX(backdropPicture_), active);
  updating_ = was;
}

// The common end of each edit and refresh: it renews the total, the star in the title that marks
// unsaved changes, and the message of the form's check, then schedules the preview where it is
// embedded. Without an embedded preview, an edit starts nothing and the button does.
void SettingsWindow::Changed(bool restartPreview) {
  const SettingsValues& v = form_.Values();
  char total[128];
  std::snprintf(total, sizeof total, "%d fish in all; at most %d swim at once.", v.FishTotal(),
                SettingsForm::kMaxFishTotal);
  gtk_label_set_text(GTK_LABEL(fishTotal_), total);
  const std::string title = std::string(form_.Dirty() ? "*" : "") + "Quillfin Settings";
  gtk_window_set_title(GTK_WINDOW(window_), title.c_str());
  // A broken rule shows until it is mended; a save's message stays until the next one.
  const std::string problem = form_.Check();
  if (!problem.empty()) {
    ShowProblem(problem);
    // Set after the call, because ShowProblem clears the flag. It marks the message as one the
    // next successful check may remove.
    showsCheck_ = true;
  } else if (showsCheck_) {
    ShowProblem("");
  }
  if (restartPreview && !updating_ && embedded_) SchedulePreview();
}

void SettingsWindow::ShowProblem(const std::string& text) {
  // Any message set directly counts as one to keep; Changed sets the flag again for its own.
  showsCheck_ = false;
  if (text.empty()) {
    gtk_label_set_text(GTK_LABEL(problem_), "");
    return;
  }
  // Also on standard error, for whoever started us from a terminal.
  std::fprintf(stderr, "quillfin-settings: %s\n", text.c_str());
  // Escaped, because a path or message with & or < would otherwise be read as markup and spoil the
  // label.
  gchar* markup = g_markup_printf_escaped("<b>%s</b>", text.c_str());
  gtk_label_set_markup(GTK_LABEL(problem_), markup);
  g_free(markup);
}

// Each call drops the pending timer and starts the delay anew. With changes at 0, 200 and 400 ms
// there is one start, at about 900 ms, 500 ms after the last change.
void SettingsWindow::SchedulePreview() {
  if (previewTimer_) g_source_remove(previewTimer_);
  previewTimer_ = g_timeout_add(kPreviewDelayMs, &SettingsWindow::OnPreviewTimer, this);
}

// Starts a copy with the form's present values, saved or not, and shows the outcome in the status
// line. The timer calls it for the embedded preview and the Preview button for the full-screen
// one; LivePreview ends the previous copy itself.
void SettingsWindow::RestartPreview() {
  bool started;
#ifdef GDK_WINDOWING_X11
  if (embedded_) {
    GdkWindow* area = gtk_widget_get_window(previewArea_);
    // Without a realized area there is no id to pass on; realizing it schedules a start of its
    // own.
    if (!area) return;
    started =
        preview_.StartInWindow(form_, GDK_WINDOW_XID(area),
                               gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(previewSound_)));
  } else {
    started = preview_.StartFullScreen(form_);
  }
#else
  started = preview_.StartFullScreen(form_);
#endif
  char status[96];
  std::snprintf(status, sizeof status, "Preview started %d time%s.", preview_.Starts(),
                preview_.Starts() == 1 ? "" : "s");
  gtk_label_set_text(GTK_LABEL(previewStatus_), started ? status : preview_.Problem().c_str());
}

gboolean SettingsWindow::OnPreviewTimer(gpointer self) {
  auto* w = static_cast<SettingsWindow*>(self);
  // Returning G_SOURCE_REMOVE ends this timer, so its id must be forgotten, or SchedulePreview or
  // the destructor would later try to remove a source that no longer exists.
  w->previewTimer_ = 0;
  w->RestartPreview();
  return G_SOURCE_REMOVE;
}

gboolean SettingsWindow::OnWatchTimer(gpointer self) {
  auto* w = static_cast<SettingsWindow*>(self);
  // Ended is true once for each copy that ended by itself, so the status is written once and not
  // at every tick. The poll also reaps the process.
  if (w->preview_.Ended())
    gtk_label_set_text(GTK_LABEL(w->previewStatus_), w->preview_.Problem().c_str());
  return G_SOURCE_CONTINUE;
}

void SettingsWindow::OnPreviewRealize(GtkWidget* area, gpointer self) {
  // A window of its own on the X server, whose id the aquarium draws into.
  gdk_window_ensure_native(gtk_widget_get_window(area));
  static_cast<SettingsWindow*>(self)->SchedulePreview();
}

// Shows a modal question and returns the response of the button pressed. Callers give their own
// answers positive numbers, since GTK's are negative: closing the dialog with Escape gives such a
// value, so anything unknown has to be treated as a cancel.
int SettingsWindow::Ask(const char* title, const std::string& text,
                        const std::vector<std::pair<const char*, int>>& buttons) {
  // The text goes in through "%s" so that a per cent sign in it is not taken for a format.
  GtkWidget* dialog =
      gtk_message_dialog_new(GTK_WINDOW(window_), GTK_DIALOG_MODAL, GTK_MESSAGE_QUESTION,
                             GTK_BUTTONS_NONE, "%s", text.c_str());
  gtk_window_set_title(GTK_WINDOW(dialog), title);
  for (const auto& [label, response] : buttons)
    gtk_dialog_add_button(GTK_DIALOG(dialog), label, response);
  // The last button is the one Enter presses, so the list must not be empty and its order matters.
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), buttons.back().second);
  // This runs a main loop of its own until an answer comes, so the preview and watch timers go on
  // firing meanwhile.
  const int response = gtk_dialog_run(GTK_DIALOG(dialog));
  gtk_widget_destroy(dialog);
  return response;
}

// Tries a plain save first, which reports a file changed on disk instead of replacing it; the form
// is told to overwrite only after the user has chosen so. A failure ends with the form's own text
// in the problem line.
void SettingsWindow::Save() {
  enum { kReload = 1, kOverwrite = 2 };
  SettingsForm::SaveResult result = form_.Save(false);
  if (result == SettingsForm::SaveResult::kChangedOnDisk) {
    const int answer =
        Ask("Changed on Disk",
            "The settings file was changed on disk since this window read it (a running "
            "aquarium's Fish Settings writes it, for one). Reload it and lose the changes made "
            "here, or overwrite it with the values shown here?",
            {{"_Cancel", GTK_RESPONSE_CANCEL}, {"_Reload", kReload}, {"_Overwrite", kOverwrite}});
    if (answer == kReload) {
      form_.Load();
      // The message follows the refresh, whose check could otherwise replace it. The same order is
      // kept after a successful save and in Revert.
      Refresh();
      ShowProblem(form_.Problem().empty() ? "The settings were read again from the file."
                                          : form_.Problem());
      return;
    }
    // Cancel and a dismissed dialog both end here, with the edits still in the window and nothing
    // written.
    if (answer != kOverwrite) return;
    result = form_.Save(true);
  }
  if (result == SettingsForm::SaveResult::kSaved) {
    Refresh(false);  // the values are the same: the preview shows them already
    ShowProblem("Saved. The aquarium takes the new settings at its next start.");
  } else {
    ShowProblem(form_.Problem());
  }
}

void SettingsWindow::Revert() {
  form_.Revert();
  Refresh();
  ShowProblem("");
}

// Changes the form and the controls, not the file; that waits for Save, and Revert can still go
// back.
void SettingsWindow::Defaults() {
  form_.Defaults();
  Refresh();
}

// True when the window may go: there is nothing unsaved, the user gives the changes up, or the
// save has left nothing unsaved.
bool SettingsWindow::MayClose() {
  if (!form_.Dirty()) return true;
  enum { kDrop = 1, kSave = 2 };
  const int answer =
      Ask("Unsaved Changes", "Save the changes before closing?",
          {{"Close _without Saving", kDrop}, {"_Cancel", GTK_RESPONSE_CANCEL}, {"_Save", kSave}});
  if (answer == kDrop) return true;
  if (answer != kSave) return false;
  Save();
  // Save returns no result, so the form is asked again. If changes remain, after a cancelled
  // question about the file for instance, the window stays open.
  return !form_.Dirty();
}

// Both the Close button and the window manager's close come through here, so neither can skip the
// question. Quitting ends gtk_main in main, which then destroys this object.
void SettingsWindow::Close() {
  if (!MayClose()) return;
  preview_.Stop();
  gtk_widget_hide(window_);
  gtk_main_quit();
}

gboolean SettingsWindow::OnDelete(GtkWidget*, GdkEvent*, gpointer self) {
  static_cast<SettingsWindow*>(self)->Close();
  return TRUE;  // the window goes with the program, not before
}

// The row selected in the list, counted from 0, or -1 when none is; the callers return early on
// -1.
int SettingsWindow::Selected(const ListPage& page) const {
  GtkTreeModel* model = nullptr;
  GtkTreeIter it;
  if (!gtk_tree_selection_get_selected(gtk_tree_view_get_selection(GTK_TREE_VIEW(page.view)),
                                       &model, &it))
    return -1;
  GtkTreePath* path = gtk_tree_model_get_path(model, &it);
  // The model is a flat list, so the path has a single index, and that is the row. It is read
  // before the path is freed.
  const int index = gtk_tree_path_get_indices(path)[0];
  gtk_tree_path_free(path);
  return index;
}

// Lets the user pick several files and offers them to the form one by one, so a refused file does
// not hold back the others. The form's answer is empty for a file it took and gives the reason
// otherwise.
void SettingsWindow::AddFiles(ListPage& page) {
  GtkFileChooserNative* chooser =
      gtk_file_chooser_native_new(page.music ? "Add Music" : "Add Pictures", GTK_WINDOW(window_),
                                  GTK_FILE_CHOOSER_ACTION_OPEN, "_Add", "_Cancel");
  gtk_file_chooser_set_select_multiple(GTK_FILE_CHOOSER(chooser), TRUE);
  // Opens where the last pick was made, or else where the list's last file is, or else in the
  // home folder, rather than among the recent files (whose view takes no typed path).
  const std::vector<std::string>& files =
      page.music ? form_.Values().playList : form_.Values().pictures;
  std::string folder = !page.pickedFolder.empty() ? page.pickedFolder
                       : files.empty()            ? ""
                                                  : FolderOf(files.back());
  // The remembered folder may have been deleted or lie on a drive that is no longer mounted, so it
  // is tested before use.
  if (folder.empty() || !g_file_test(folder.c_str(), G_FILE_TEST_IS_DIR)) folder = g_get_home_dir();
  gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(chooser), folder.c_str());
  GtkFileFilter* filter = gtk_file_filter_new();
  gtk_file_filter_set_name(filter,
                           page.music ? "Music (MP3, WAV, MPEG)" : "Pictures (JPEG, PNG, BMP)");
  const char* const musicPatterns[] = {"*.mp3", "*.wav", "*.mpg", "*.mpeg", nullptr};
  const char* const picturePatterns[] = {"*.jpg", "*.jpeg", "*.png", "*.bmp", nullptr};
  for (const char* const* p = page.music ? musicPatterns : picturePatterns; *p; ++p) {
    gtk_file_filter_add_pattern(filter, *p);
    // The patterns are matched by case, so "*.MP3" is added beside "*.mp3". A name such as "a.Mp3"
    // is still found under "All files".
    gchar* upper = g_ascii_strup(*p, -1);
    gtk_file_filter_add_pattern(filter, upper);
    g_free(upper);
  }
  gtk_file_chooser_add_filter(GTK_FILE_CHOOSER(chooser), filter);
  GtkFileFilter* all = gtk_file_filter_new();
  gtk_file_filter_set_name(all, "All files");
  gtk_file_filter_add_pattern(all, "*");
  gtk_file_chooser_add_filter(GTK_FILE_CHOOSER(chooser), all);
  std::string refused;
  if (gtk_native_dialog_run(GTK_NATIVE_DIALOG(chooser)) == GTK_RESPONSE_ACCEPT) {
    GSList* names = gtk_file_chooser_get_filenames(GTK_FILE_CHOOSER(chooser));
    // Remembered from the first file, and for this page alone, so music and pictures each open
    // where they were last picked from. It is kept even when the files are then refused.
    if (names) page.pickedFolder = FolderOf(static_cast<const char*>(names->data));
    for (GSList* n = names; n; n = n->next) {
      const std::string path = static_cast<const char*>(n->data);
      const std::string why = page.music ? form_.AddTrack(path) : form_.AddPicture(path);
      if (!why.empty()) refused += BaseName(path) + ": " + why + "\n";
    }
    // The list and each name in it belong to us; the paths were copied into strings above.
    g_slist_free_full(names, g_free);
  }
  // A native chooser is a plain object and not a widget, so it is released with an unref instead
  // of being destroyed.
  g_object_unref(chooser);
  if (!refused.empty()) {
    std::fprintf(stderr, "quillfin-settings: not added:\n%s", refused.c_str());
    GtkWidget* box =
        gtk_message_dialog_new(GTK_WINDOW(window_), GTK_DIALOG_MODAL, GTK_MESSAGE_WARNING,
                               GTK_BUTTONS_OK, "%s", ("Not added:\n" + refused).c_str());
    gtk_window_set_title(GTK_WINDOW(box), "Not Added");
    gtk_dialog_run(GTK_DIALOG(box));
    gtk_widget_destroy(box);
  }
  Refresh();
}

// Moves the selected entry one place in the form and then makes the selection follow it, so that
// repeated clicks carry the same file along.
void SettingsWindow::MoveSelected(ListPage& page, int delta) {
  const int index = Selected(page);
  if (index < 0) return;
  if (page.music)
    form_.MoveTrack(index, delta);
  else
    form_.MovePicture(index, delta);
  const int count =
      static_cast<int>((page.music ? form_.Values().playList : form_.Values().pictures).size());
  const int to = index + delta;
  // Fills the list anew and selects the old position, which now holds the neighbour; the selection
  // is then moved on to the entry itself. From row 2 with delta -1, Refresh selects row 2 and the
  // code below row 1.
  Refresh();
  // At the ends there is no new place: row 0 with delta -1 gives -1, and the selection stays where
  // Refresh left it.
  if (to >= 0 && to < count) {
    GtkTreePath* path = gtk_tree_path_new_from_indices(to, -1);
    gtk_tree_selection_select_path(gtk_tree_view_get_selection(GTK_TREE_VIEW(page.view)), path);
    gtk_tree_path_free(path);
  }
}

void SettingsWindow::RemoveSelected(ListPage& page) {
  const int index = Selected(page);
  if (index < 0) return;
  if (page.music)
    form_.RemoveTrack(index);
  else
    form_.RemovePicture(index);
  // The store still shows the old rows at this point, so FillList can read the removed row's
  // position and select what has moved into it. The backdrop choices are rebuilt in the same call,
  // as they list the pictures.
  Refresh();
}
