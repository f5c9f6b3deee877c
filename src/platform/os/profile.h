// plat::Profile: INI files read and written one key at a time, each write replacing the
// file atomically, and the atoi rule for the numbers kept in them.
#pragma once
#include <functional>
#include <string>

namespace plat {

// The text of an INI file with its sections ("[name]" lines) and keys ("name=value"
// lines). Section and key names compare without regard to ASCII case, blanks around names
// and values do not count, and the first of duplicated sections or keys wins. Lines that
// are neither (comments starting with ';', junk, keys before the first section) are kept
// exactly as they are.
class Profile {
 public:
  // Longest value a read returns: what a 128-byte buffer holds before its terminator.
  static constexpr std::size_t kMaxValueLength = 127;

  Profile() = default;

  // Reads the file at path. A missing file is an empty profile (true). A file that exists
  // but cannot be read (no permission, a directory, an I/O error) also reads as empty, but
  // returns false and is never overwritten by Save, so its content cannot be lost.
  bool Load(const std::string& path);
  // Takes text as the content, as if it had been read from a file (no file to save to).
  void SetText(std::string text);
  const std::string& Text() const { return text_; }
  // Takes text as the new content of the file loaded, for Save to write as a whole.
  void ReplaceText(std::string text);

  // The value of key in section: "" when either is missing or the value is empty; cut at a
  // NUL byte, without a pair of enclosing quotes, at most kMaxValueLength characters.
  std::string Get(const std::string& section, const std::string& key) const;
  // Every key of the first section of that name, in file order, with its value as Get reads
  // it; a duplicated key comes each time (Get answers with the first). One pass over the text,
  // for readers of long sections.
  void ForEachKey(
      const std::string& section,
      const std::function<void(const std::string& key, const std::string& value)>& visit) const;
  // Sets key in section in memory: replaces the first such key's value in place, or
  // appends the key to the end of the first such section, or appends the section to the
  // end of the text. False (and nothing changed) for names or values that cannot be
  // stored: empty names, line breaks or NUL anywhere, ']' in a section name, '=' in a key
  // name or a key name starting with ';' or '['.
  bool Set(const std::string& section, const std::string& key, const std::string& value);
  // Writes the text back to the file loaded, when Set has changed it: a temporary file in
  // the same folder, flushed to disk, then renamed over the file, which keeps its
  // permission bits. On failure the old file stays whole and false is returned. A symbolic
  // link stays a link: the file at the end of its chain is written, and made when missing;
  // a link into a folder that does not exist is named on standard error and left alone.
  bool Save();

  // One-key conveniences: each reads the file anew.
  static std::string ReadString(const std::string& path, const std::string& section,
                                const std::string& key);
  // The key's number by the atoi rule; `missing` when the value is missing or empty.
  static int ReadInt(const std::string& path, const std::string& section, const std::string& key,
                     int missing = 0);
  static bool WriteString(const std::string& path, const std::string& section,
                          const std::string& key, const std::string& value);

  // Tests only: called after the temporary file is complete and flushed, right before it
  // is renamed over the file, so a test can die at the worst moment. Null otherwise.
  static void SetReplaceHookForTesting(void (*hook)());

 private:
  std::string text_;
  std::string path_;        // file to save to; empty when the text came from SetText
  std::string eol_ = "\n";  // the file's own line ending, used for lines we add
  bool readable_ = true;    // false when an existing file could not be read
  bool dirty_ = false;      // Set has changed the text since Load
};

// The atoi rule: optional leading white space and sign, then decimal digits up to the
// first other character; no digits give 0. Out-of-range numbers saturate to int's range.
int ParseInt(const std::string& text);

}  // namespace plat
