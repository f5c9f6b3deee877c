// plat::Profile: a line scanner over the file's text for reads and in-place edits, and
// the temporary-file-and-rename dance that makes every save all-or-nothing.
#include "platform/os/profile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/os/fd.h"
#include "platform/os/fd_io.h"
#include "platform/os/log.h"
#include "platform/os/regular_file.h"
#include "platform/os/transient_files.h"

namespace plat {
namespace {

void (*g_replaceHook)() = nullptr;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

struct Span {
  std::size_t begin;
  std::size_t end;
};

Span Trim(const std::string& text, std::size_t begin, std::size_t end) {
  while (begin < end && IsBlank(text[begin])) ++begin;
  while (end > begin && IsBlank(text[end - 1])) --end;
  return {begin, end};
}

std::string Trimmed(const std::string& s) {
  Span span = Trim(s, 0, s.size());
  return s.substr(span.begin, span.end - span.begin);
}

bool SameName(const std::string& text, Span name, const std::string& wanted) {
  if (name.end - name.begin != wanted.size()) return false;
  for (std::size_t i = 0; i < wanted.size(); ++i) {
    if (Lower(text[name.begin + i]) != Lower(wanted[i])) return false;
  }
  return true;
}

// One line of the text: its content and where the next line starts.
struct Line {
  std::size_t begin;
  std::size_t end;   // end of the content, before "\n" or "\r\n"
  std::size_t next;  // equals end only for a last line without a line break
};

Line LineAt(const std::string& text, std::size_t pos) {
  const void* nl = std::memchr(text.data() + pos, '\n', text.size() - pos);
  if (!nl) return {pos, text.size(), text.size()};
  std::size_t stop = static_cast<const char*>(nl) - text.data();
  std::size_t end = (stop > pos && text[stop - 1] == '\r') ? stop - 1 : stop;
  return {pos, end, stop + 1};
}

enum class Kind { kBlank, kOther, kSection, kKey };

struct Parsed {
  Kind kind;
  Span name;
  Span value;
};

Parsed Classify(const std::string& text, const Line& line) {
  Parsed parsed{Kind::kOther, {0, 0}, {0, 0}};
  Span content = Trim(text, line.begin, line.end);
  if (content.begin == content.end) {
    parsed.kind = Kind::kBlank;
    return parsed;
  }
  const char* base = text.data();
  char first = text[content.begin];
  if (first == '[') {
    const void* close = std::memchr(base + content.begin + 1, ']', content.end - content.begin - 1);
    if (!close) return parsed;
    parsed.kind = Kind::kSection;
    parsed.name = Trim(text, content.begin + 1, static_cast<const char*>(close) - base);
    return parsed;
  }
  if (first == ';') return parsed;
  const void* eq = std::memchr(base + content.begin, '=', content.end - content.begin);
  if (!eq) return parsed;
  std::size_t eqPos = static_cast<const char*>(eq) - base;
  parsed.name = Trim(text, content.begin, eqPos);
  if (parsed.name.begin == parsed.name.end) return parsed;
  parsed.kind = Kind::kKey;
  parsed.value = Trim(text, eqPos + 1, content.end);
  return parsed;
}

// Where a key is, or where it would go.
struct Location {
  bool sectionFound = false;
  bool keyFound = false;
  Span value{0, 0};
  std::size_t insertAt = 0;     // just after the section's last line that is not blank
  bool insertNeedsEol = false;  // that line ends the text without a line break
};

// One pass over the text; it stops at the end of the first section named `section`.
Location Find(const std::string& text, const std::string& section, const std::string& key) {
  Location loc;
  bool inside = false;
  for (std::size_t pos = 0; pos < text.size();) {
    Line line = LineAt(text, pos);
    Parsed parsed = Classify(text, line);
    if (parsed.kind == Kind::kSection) {
      if (inside) break;
      if (SameName(text, parsed.name, section)) {
        inside = true;
        loc.sectionFound = true;
        loc.insertAt = line.next;
        loc.insertNeedsEol = line.next == line.end;
      }
    } else if (inside) {
      if (parsed.kind == Kind::kKey && SameName(text, parsed.name, key)) {
        loc.keyFound = true;
        loc.value = parsed.value;
        return loc;
      }
      if (parsed.kind != Kind::kBlank) {
        loc.insertAt = line.next;
        loc.insertNeedsEol = line.next == line.end;
      }
    }
    pos = line.next;
  }
  return loc;
}

// A value as a read returns it: cut at a NUL byte, without enclosing quotes, at most
// kMaxValueLength characters.
std::string ValueText(const std::string& text, Span value) {
  std::size_t begin = value.begin, end = value.end;
  const void* nul = std::memchr(text.data() + begin, '\0', end - begin);
  if (nul) end = Trim(text, begin, static_cast<const char*>(nul) - text.data()).end;
  // A value in matching quotes ("a b" or 'a b') is read without them.
  if (end - begin >= 2 && (text[begin] == '"' || text[begin] == '\'') &&
      text[end - 1] == text[begin]) {
    ++begin;
    --end;
  }
  return text.substr(begin, std::min(end - begin, Profile::kMaxValueLength));
}

bool HasLineBreakOrNul(const std::string& s) {
  static const std::string kBreaks("\r\n\0", 3);
  return s.find_first_of(kBreaks) != s.npos;
}

bool ValidSection(const std::string& s) {
  return !s.empty() && !HasLineBreakOrNul(s) && s.find(']') == s.npos;
}

bool ValidKey(const std::string& k) {
  return !k.empty() && !HasLineBreakOrNul(k) && k.find('=') == k.npos && k[0] != ';' && k[0] != '[';
}

// True when the text's last line (ignoring a missing final line break) holds only blanks.
bool LastLineBlank(const std::string& text) {
  std::size_t end = text.size();
  if (end > 0 && text[end - 1] == '\n') --end;
  std::size_t begin = end;
  while (begin > 0 && text[begin - 1] != '\n') --begin;
  Span span = Trim(text, begin, end);
  return span.begin == span.end;
}

std::string DetectEol(const std::string& text) {
  std::size_t nl = text.find('\n');
  return (nl != text.npos && nl > 0 && text[nl - 1] == '\r') ? "\r\n" : "\n";
}

constexpr int kMaxLinkHops = 40;  // as the kernel's own limit, against loops

// The folder part of a path, with its slash; "" for a bare name.
std::string FolderOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == path.npos ? std::string() : path.substr(0, slash + 1);
}

// Where a save goes. A symbolic link (a dotfile manager's, say) stays a link: the save goes to
// the file at the end of its chain, which may not exist yet. A relative link counts from the
// link's own folder. Empty for a chain that loops or cannot be read.
std::string SaveTarget(const std::string& path) {
  std::string current = path;
  for (int hop = 0; hop < kMaxLinkHops; ++hop) {
    struct stat st;
    if (lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return current;
    char buffer[PATH_MAX];
    const ssize_t n = readlink(current.c_str(), buffer, sizeof buffer);
    if (n <= 0 || static_cast<std::size_t>(n) >= sizeof buffer) return std::string();
    std::string next(buffer, static_cast<std::size_t>(n));
    current = next[0] == '/' ? next : FolderOf(current) + next;
  }
  return std::string();
}

// A link the save cannot go through is told once a run, not at every save.
void ReportUnusableLink(const std::string& path, const std::string& why) {
  static std::string reported;
  const std::string entry = path + '\n';
  if (reported.find(entry) != reported.npos) return;
  reported += entry;
  Log("%s: %s; the link is kept and nothing is saved", path.c_str(), why.c_str());
}

constexpr std::size_t kTempSuffixLength = 12;

std::string TempSuffix() {
  static unsigned counter = 0;
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  std::uint64_t mix = (static_cast<std::uint64_t>(getpid()) << 32) ^
                      static_cast<std::uint64_t>(now.tv_nsec) ^
                      (static_cast<std::uint64_t>(++counter) * 0x9E3779B97F4A7C15ull);
  static const char kHex[] = "0123456789abcdef";
  std::string suffix;
  for (std::size_t i = 0; i < kTempSuffixLength; ++i, mix >>= 4) suffix += kHex[mix & 15];
  return suffix;
}

// Makes the rename itself durable; a folder that cannot be synced changes nothing.
void SyncFolder(const std::string& folder) {
  Fd fd(open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.Valid()) fsync(fd.Get());
}

// Temporary files of ours that a save killed before its rename left behind. Only one copy of
// the program runs, so none of them belongs to a save still in progress.
void RemoveStaleTemporaries(const std::string& folder, const std::string& base) {
  DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return;
  const std::string prefix = "." + base + ".";
  const std::size_t length = prefix.size() + kTempSuffixLength + 4;
  while (dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name.size() != length || name.compare(0, prefix.size(), prefix) != 0 ||
        name.compare(length - 4, 4, ".tmp") != 0) {
      continue;
    }
    const std::string suffix = name.substr(prefix.size(), kTempSuffixLength);
    if (suffix.find_first_not_of("0123456789abcdef") == std::string::npos)
      unlink((folder + name).c_str());
  }
  closedir(dir);
}

}  // namespace

bool Profile::Load(const std::string& path) {
  text_.clear();
  path_ = path;
  eol_ = "\n";
  readable_ = true;
  dirty_ = false;
  // A FIFO put in the file's place must not hang the start.
  Fd fd = OpenRegularFile(path);
  if (!fd.Valid()) {
    readable_ = errno == ENOENT;
    return readable_;
  }
  bool ok = true;
  try {
    ok = ReadToEnd(fd.Get(), text_);
  } catch (const std::bad_alloc&) {
    ok = false;
  }
  if (!ok) {
    text_.clear();
    readable_ = false;
    return false;
  }
  eol_ = DetectEol(text_);
  return true;
}

void Profile::SetText(std::string text) {
  text_ = std::move(text);
  path_.clear();
  eol_ = DetectEol(text_);
  readable_ = true;
  dirty_ = false;
}

std::string Profile::Get(const std::string& section, const std::string& key) const {
  std::string s = Trimmed(section), k = Trimmed(key);
  if (s.empty() || k.empty()) return std::string();
  Location loc = Find(text_, s, k);
  if (!loc.keyFound) return std::string();
  return ValueText(text_, loc.value);
}

void Profile::ForEachKey(
    const std::string& section,
    const std::function<void(const std::string& key, const std::string& value)>& visit) const {
  std::string s = Trimmed(section);
  if (s.empty()) return;
  bool inside = false;
  for (std::size_t pos = 0; pos < text_.size();) {
    Line line = LineAt(text_, pos);
    Parsed parsed = Classify(text_, line);
    if (parsed.kind == Kind::kSection) {
      if (inside) break;
      inside = SameName(text_, parsed.name, s);
    } else if (inside && parsed.kind == Kind::kKey) {
      visit(text_.substr(parsed.name.begin, parsed.name.end - parsed.name.begin),
            ValueText(text_, parsed.value));
    }
    pos = line.next;
  }
}

bool Profile::Set(const std::string& section, const std::string& key, const std::string& value) {
  std::string s = Trimmed(section), k = Trimmed(key);
  if (!ValidSection(s) || !ValidKey(k) || HasLineBreakOrNul(value)) return false;
  Location loc = Find(text_, s, k);
  if (loc.keyFound) {
    std::size_t length = loc.value.end - loc.value.begin;
    if (text_.compare(loc.value.begin, length, value) == 0) return true;
    text_.replace(loc.value.begin, length, value);
  } else if (loc.sectionFound) {
    std::string line = (loc.insertNeedsEol ? eol_ : std::string()) + k + "=" + value + eol_;
    text_.insert(loc.insertAt, line);
  } else {
    if (!text_.empty()) {
      bool blank = LastLineBlank(text_);
      if (text_.back() != '\n') text_ += eol_;
      if (!blank) text_ += eol_;
    }
    text_ += "[" + s + "]" + eol_ + k + "=" + value + eol_;
  }
  dirty_ = true;
  return true;
}

void Profile::ReplaceText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  dirty_ = true;
}

bool Profile::Save() {
  if (!dirty_) return true;
  if (path_.empty()) return false;
  // Before the check for a file that could not be read: a loop reads as one.
  const std::string target = SaveTarget(path_);
  if (target.empty()) {
    ReportUnusableLink(path_, "a symbolic link that loops or cannot be read");
    return false;
  }
  if (!readable_) return false;
  std::size_t slash = target.rfind('/');
  std::string folder = FolderOf(target);
  std::string base = slash == target.npos ? target : target.substr(slash + 1);
  struct stat st;
  bool exists = stat(target.c_str(), &st) == 0;
  if (!exists && target != path_) {
    struct stat folderStat;
    if (stat(folder.empty() ? "." : folder.c_str(), &folderStat) != 0 ||
        !S_ISDIR(folderStat.st_mode)) {
      ReportUnusableLink(
          path_, "a symbolic link to " + target + ", whose folder " + folder + " does not exist");
      return false;
    }
  }
  // A file the user made read-only stays as it is, as it would with an in-place write.
  if (exists && (!S_ISREG(st.st_mode) || access(target.c_str(), W_OK) != 0)) return false;

  std::string temp;
  int raw = -1;
  for (int attempt = 0; attempt < 100 && raw < 0; ++attempt) {
    temp = folder + "." + base + "." + TempSuffix() + ".tmp";
    // Recorded, so that a signal ending the program in the middle takes it away.
    raw = TransientFiles::Open(temp, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (raw < 0 && errno != EEXIST) return false;
  }
  if (raw < 0) return false;
  Fd fd(raw);
  bool ok = WriteAll(fd.Get(), text_.data(), text_.size()) &&
            (!exists || fchmod(fd.Get(), st.st_mode & 0777) == 0) && fsync(fd.Get()) == 0;
  ok = fd.Close() && ok;
  if (ok && g_replaceHook) g_replaceHook();
  if (!ok || rename(temp.c_str(), target.c_str()) != 0) {
    unlink(temp.c_str());
    TransientFiles::Forget(temp);
    return false;
  }
  TransientFiles::Forget(temp);
  SyncFolder(folder);
  RemoveStaleTemporaries(folder, base);
  dirty_ = false;
  return true;
}

std::string Profile::ReadString(const std::string& path, const std::string& section,
                                const std::string& key) {
  Profile profile;
  profile.Load(path);
  return profile.Get(section, key);
}

int Profile::ReadInt(const std::string& path, const std::string& section, const std::string& key,
                     int missing) {
  std::string text = ReadString(path, section, key);
  return text.empty() ? missing : ParseInt(text);
}

bool Profile::WriteString(const std::string& path, const std::string& section,
                          const std::string& key, const std::string& value) {
  Profile profile;
  // A file that could not be read is never saved over; Save says why when it can.
  profile.Load(path);
  return profile.Set(section, key, value) && profile.Save();
}

void Profile::SetReplaceHookForTesting(void (*hook)()) { g_replaceHook = hook; }

int ParseInt(const std::string& text) {
  std::size_t i = 0, n = text.size();
  while (i < n && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  // One past INT_MAX is enough to know the result saturates either way.
  const long long kLimit = static_cast<long long>(INT_MAX) + 1;
  long long value = 0;
  for (; i < n && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    if (value > kLimit) value = kLimit;
  }
  if (negative) value = -value;
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

}  // namespace plat
