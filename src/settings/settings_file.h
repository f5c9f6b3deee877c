// SettingsFile: the settings file read once, for the start-up load and for the code that keeps
// its own section there (the fish counts, the play list, the picture list).
#pragma once
#include <functional>
#include <string>

#include "platform/os/profile.h"

class SettingsFile {
 public:
  // Asks SettingsFilePath once, then reads the file once. Without a platform folder there is
  // no file: reads and writes then see the run's own settings, which live in memory only.
  SettingsFile();
  // The file at path; "" names the run's settings in memory.
  explicit SettingsFile(std::string path);

  // The key's text: "" when missing or empty, at most 127 characters.
  std::string ReadText(const char* section, const char* key) const;
  // Every key of the section with its text, as plat::Profile::ForEachKey gives them.
  void ForEachKey(
      const char* section,
      const std::function<void(const std::string& key, const std::string& value)>& visit) const {
    m_snapshot.ForEachKey(section, visit);
  }
  // The key's number by the atoi rule (0 when missing or not a number).
  int ReadInt(const char* section, const char* key) const;
  // Writes one key to the file at once (the file is read afresh, so edits made since
  // construction are kept). False when the file could not be written, or when there is no
  // file and the key went into the run's settings only; callers may ignore it.
  bool WriteText(const char* section, const char* key, const std::string& value);
  bool WriteInt(const char* section, const char* key, int value);
  // Changes one key for the reads that follow, to be written with the others by Save.
  void SetText(const char* section, const char* key, const std::string& value);
  // Writes every SetText since construction in one replacement of the file. False as for
  // WriteText.
  bool Save();

  const std::string& Path() const { return m_path; }
  // What reads see, for a caller that applies the reading rules to a text of its own or
  // writes a whole text back with Save.
  plat::Profile& Snapshot() { return m_snapshot; }

 private:
  std::string m_path;
  plat::Profile m_snapshot;  // what reads see: the file at construction plus our writes
};

// A saver copy reads the settings file and never writes it. While this is set, SettingsFilePath
// names the file without creating its folder, and every write and save of a SettingsFile stays
// in memory (and says false).
void SetSettingsReadOnly(bool readOnly);
bool SettingsReadOnly();

// A key name followed by a decimal index: IndexedKey("Fish", 3) is "Fish3".
std::string IndexedKey(const char* prefix, int index);
