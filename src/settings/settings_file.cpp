// SettingsFile: reads from one parse of the settings file, writes one key at a time.
#include "settings/settings_file.h"

#include <utility>

#include "settings/settings.h"

SettingsFile::SettingsFile() : SettingsFile(SettingsFilePath()) {}

SettingsFile::SettingsFile(std::string path) : m_path(std::move(path)) { m_snapshot.Load(m_path); }

std::string SettingsFile::ReadText(const char* section, const char* key) const {
  return m_snapshot.Get(section, key);
}

int SettingsFile::ReadInt(const char* section, const char* key) const {
  return plat::ParseInt(ReadText(section, key));
}

bool SettingsFile::WriteText(const char* section, const char* key, const std::string& value) {
  m_snapshot.Set(section, key, value);
  return plat::Profile::WriteString(m_path, section, key, value);
}

bool SettingsFile::WriteInt(const char* section, const char* key, int value) {
  return WriteText(section, key, std::to_string(value));
}

std::string IndexedKey(const char* prefix, int index) {
  return std::string(prefix) + std::to_string(index);
}
