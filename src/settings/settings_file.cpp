// SettingsFile: reads from one parse of the settings file, writes one key at a time or all
// at once; without a platform folder, the run's settings in memory.
#include "settings/settings_file.h"

#include <utility>

#include "settings/settings.h"

namespace {

// A run without a platform folder keeps its settings here rather than in whatever folder it
// happened to start in, which may be anyone's.
std::string& RunSettings() {
  static std::string text;
  return text;
}

bool g_bReadOnly = false;

}  // namespace

SettingsFile::SettingsFile() : SettingsFile(SettingsFilePath()) {}

SettingsFile::SettingsFile(std::string path) : m_path(std::move(path)) {
  if (m_path.empty()) {
    m_snapshot.SetText(RunSettings());
  } else {
    m_snapshot.Load(m_path);
  }
}

std::string SettingsFile::ReadText(const char* section, const char* key) const {
  return m_snapshot.Get(section, key);
}

int SettingsFile::ReadInt(const char* section, const char* key) const {
  return plat::ParseInt(ReadText(section, key));
}

bool SettingsFile::WriteText(const char* section, const char* key, const std::string& value) {
  SetText(section, key, value);
  if (g_bReadOnly) return false;
  if (!m_path.empty()) return plat::Profile::WriteString(m_path, section, key, value);
  // As with the file: onto what the run's settings hold now, not what we read.
  plat::Profile run;
  run.SetText(RunSettings());
  run.Set(section, key, value);
  RunSettings() = run.Text();
  return false;
}

bool SettingsFile::WriteInt(const char* section, const char* key, int value) {
  return WriteText(section, key, std::to_string(value));
}

void SettingsFile::SetText(const char* section, const char* key, const std::string& value) {
  m_snapshot.Set(section, key, value);
}

bool SettingsFile::Save() {
  if (g_bReadOnly) return false;
  if (m_path.empty()) {
    RunSettings() = m_snapshot.Text();
    return false;
  }
  return m_snapshot.Save();
}

void SetSettingsReadOnly(bool readOnly) { g_bReadOnly = readOnly; }

bool SettingsReadOnly() { return g_bReadOnly; }

std::string IndexedKey(const char* prefix, int index) {
  return std::string(prefix) + std::to_string(index);
}
