// dist/quillfin.xml, as xscreensaver's settings tool turns it into a command line: every
// control in every state must start the program with what the control shows. The tool writes
// a slider's option only when the slider is off its default, a switch's arg-set when it is on
// and its arg-unset when it is off, in the order of the file.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <optional>
// GCC 12 sees its own std::function inside libstdc++'s regex automaton as "maybe
// uninitialized" once AddressSanitizer instruments it; the code is libstdc++'s, not ours.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <regex>
#pragma GCC diagnostic pop
#include <sstream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "parse_words.h"

namespace {

struct Control {
  std::string kind;  // "command", "number" or "boolean"
  std::map<std::string, std::string> attributes;

  std::string Get(const std::string& name) const {
    auto it = attributes.find(name);
    return it == attributes.end() ? std::string() : it->second;
  }
  bool Has(const std::string& name) const { return attributes.count(name) != 0; }
};

std::vector<Control> ReadDescription() {
  std::ifstream in(std::string(QF_SOURCE_DIR) + "/dist/quillfin.xml");
  std::stringstream text;
  text << in.rdbuf();
  std::string xml = text.str();
  // Comments may quote elements; they are not controls.
  xml = std::regex_replace(xml, std::regex("<!--[\\s\\S]*?-->"), "");
  std::vector<Control> controls;
  const std::regex element("<(command|number|boolean|select|string|file|option)\\b([^>]*)>");
  const std::regex attribute("([A-Za-z_-]+)=\"([^\"]*)\"");
  for (std::sregex_iterator it(xml.begin(), xml.end(), element), end; it != end; ++it) {
    Control c;
    c.kind = (*it)[1];
    const std::string attrs = (*it)[2];
    for (std::sregex_iterator a(attrs.begin(), attrs.end(), attribute); a != end; ++a)
      c.attributes[(*a)[1]] = (*a)[2];
    controls.push_back(c);
  }
  return controls;
}

// A control's state: a slider's number, a switch's 1 or 0. Missing: the control's default.
using States = std::map<std::string, int>;

int DefaultOf(const Control& c) {
  // A switch with an arg-set starts off; one with only an arg-unset starts on.
  if (c.kind == "boolean") return c.Has("arg-set") ? 0 : 1;
  return std::stoi(c.Get("default"));
}

std::vector<std::string> Split(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// The words the settings tool writes after the program's name.
std::vector<std::string> CommandFor(const std::vector<Control>& controls, const States& states) {
  std::vector<std::string> words;
  for (const Control& c : controls) {
    std::string arg;
    if (c.kind == "command") {
      arg = c.Get("arg");
    } else if (c.kind == "number") {
      auto it = states.find(c.Get("id"));
      const int value = it == states.end() ? DefaultOf(c) : it->second;
      if (value != DefaultOf(c)) {
        arg = c.Get("arg");
        arg.replace(arg.find('%'), 1, std::to_string(value));
      }
    } else if (c.kind == "boolean") {
      auto it = states.find(c.Get("id"));
      const bool on = (it == states.end() ? DefaultOf(c) : it->second) != 0;
      arg = on ? c.Get("arg-set") : c.Get("arg-unset");
    }
    for (const std::string& w : Split(arg)) words.push_back(w);
  }
  return words;
}

std::string Joined(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& w : words) text += (text.empty() ? "" : " ") + w;
  return text;
}

// What the program does for this run, in the terms the controls show: an unset value is the
// settings file's.
struct Effect {
  std::optional<int> fish, bubbles, light;
  int maxFps;
  bool backdrop, sound, root;
  bool operator==(const Effect& o) const {
    return fish == o.fish && bubbles == o.bubbles && light == o.light && maxFps == o.maxFps &&
           backdrop == o.backdrop && sound == o.sound && root == o.root;
  }
};

std::string Show(const std::optional<int>& v) { return v ? std::to_string(*v) : "file"; }

std::ostream& operator<<(std::ostream& os, const Effect& e) {
  return os << "fish " << Show(e.fish) << ", bubbles " << Show(e.bubbles) << ", light "
            << Show(e.light) << ", max-fps " << e.maxFps << ", backdrop " << e.backdrop
            << ", sound " << e.sound << ", root " << e.root;
}

Effect EffectOf(const CommandLine& c) {
  // Without --max-fps the frames keep the 64 Hz pace, the same as --max-fps 64.
  return {c.scene.fishTotal,
          c.scene.bubblesPerColumn,
          c.scene.lightLevel,
          c.maxFps == 0 ? 64 : c.maxFps,
          !c.scene.hideBackdrop,
          c.sound,
          c.root};
}

// What the dialog shows in these states: a slider whose switch is off stands for the file.
Effect Shown(const std::vector<Control>& controls, const States& states) {
  auto value = [&](const std::string& id) {
    for (const Control& c : controls) {
      if (c.Get("id") != id) continue;
      auto it = states.find(id);
      return it == states.end() ? DefaultOf(c) : it->second;
    }
    ADD_FAILURE() << "no control " << id << " in quillfin.xml";
    return 0;
  };
  auto slider = [&](const char* sw, const char* id) {
    return value(sw) ? std::optional<int>(value(id)) : std::nullopt;
  };
  return {slider("setfish", "fish"),
          slider("setbubbles", "bubbles"),
          slider("setlight", "light"),
          value("maxfps"),
          value("backdrop") != 0,
          value("sound") != 0,
          true};
}

TEST(XscreensaverDescription, NamesOnlyControlsThisTestKnows) {
  const std::vector<Control> controls = ReadDescription();
  ASSERT_FALSE(controls.empty()) << "quillfin.xml not read";
  const std::vector<std::string> known = {"setfish", "fish",   "setbubbles", "bubbles", "setlight",
                                          "light",   "maxfps", "backdrop",   "sound"};
  std::vector<std::string> ids;
  for (const Control& c : controls) {
    EXPECT_TRUE(c.kind == "command" || c.kind == "number" || c.kind == "boolean")
        << "a " << c.kind << " control: teach this test what it shows";
    if (c.kind != "command") ids.push_back(c.Get("id"));
  }
  EXPECT_EQ(ids, known);
}

TEST(XscreensaverDescription, EachStateStartsWhatItShows) {
  const std::vector<Control> controls = ReadDescription();
  struct Case {
    const char* name;
    States states;
    const char* command;  // the words after "quillfin"
  } cases[] = {
      {"all at their defaults: the settings file's values",
       {},
       "--root --keep-fish --keep-bubbles --keep-light"},
      {"fish switch on, slider at its default",
       {{"setfish", 1}},
       "--root --fish=20 --keep-bubbles --keep-light"},
      {"fish switch on, slider moved",
       {{"setfish", 1}, {"fish", 50}},
       "--root --fish=20 --fish 50 --keep-bubbles --keep-light"},
      {"fish slider moved with its switch off",
       {{"fish", 0}},
       "--root --keep-fish --fish 0 --keep-bubbles --keep-light"},
      {"bubbles and light set, light dark",
       {{"setbubbles", 1}, {"setlight", 1}, {"light", 0}},
       "--root --keep-fish --bubbles=10 --light=100 --light 0"},
      {"frame rate, backdrop and sound",
       {{"maxfps", 1}, {"backdrop", 0}, {"sound", 1}},
       "--root --keep-fish --keep-bubbles --keep-light --max-fps 1 --no-backdrop --sound"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::string> words = CommandFor(controls, c.states);
    EXPECT_EQ(Joined(words), c.command);
    EXPECT_EQ(EffectOf(ParseOk(words)), Shown(controls, c.states));
  }
}

// Every value of every slider, with its switch on and off, and every switch: the program gets
// what the dialog shows.
TEST(XscreensaverDescription, EverySliderValueReachesTheProgram) {
  const std::vector<Control> controls = ReadDescription();
  for (const Control& c : controls) {
    if (c.kind == "boolean") {
      for (int on = 0; on <= 1; ++on) {
        const States states{{c.Get("id"), on}};
        EXPECT_EQ(EffectOf(ParseOk(CommandFor(controls, states))), Shown(controls, states))
            << c.Get("id") << " " << on;
      }
    }
    if (c.kind != "number") continue;
    const std::string id = c.Get("id");
    const std::string sw = "set" + id;
    for (int v = std::stoi(c.Get("low")); v <= std::stoi(c.Get("high")); ++v) {
      for (int on = 0; on <= 1; ++on) {
        const States states{{id, v}, {sw, on}};
        const std::vector<std::string> words = CommandFor(controls, states);
        EXPECT_EQ(EffectOf(ParseOk(words)), Shown(controls, states)) << Joined(words);
      }
    }
  }
}

// Command lines that xscreensaver-settings 6.06 itself wrote for this description, each after
// moving one control: the program reads them as the dialog showed them.
TEST(XscreensaverDescription, LinesTheSettingsToolWroteStartWhatItShowed) {
  struct Case {
    const char* line;
    Effect shown;
  } cases[] = {
      {"--root --keep-fish --keep-bubbles --keep-light", {{}, {}, {}, 64, true, false, true}},
      {"--root --fish=20 --keep-bubbles --keep-light", {20, {}, {}, 64, true, false, true}},
      {"--root --fish=20 --fish 50 --keep-bubbles --keep-light",
       {50, {}, {}, 64, true, false, true}},
      {"--root --keep-fish --fish 0 --keep-bubbles --keep-light",
       {{}, {}, {}, 64, true, false, true}},
      {"--root --fish=20 --fish 50 --bubbles=10 --bubbles 110 --keep-light",
       {50, 110, {}, 64, true, false, true}},
      {"--root --fish=20 --fish 50 --bubbles=10 --light=100 --light 0",
       {50, 10, 0, 64, true, false, true}},
      {"--root --fish=20 --fish 50 --bubbles=10 --keep-light --max-fps 1",
       {50, 10, {}, 1, true, false, true}},
      {"--root --fish=20 --fish 50 --bubbles=10 --keep-light --no-backdrop --sound",
       {50, 10, {}, 64, false, true, true}},
  };
  for (const Case& c : cases) EXPECT_EQ(EffectOf(ParseOk(Split(c.line))), c.shown) << c.line;
}

}  // namespace
