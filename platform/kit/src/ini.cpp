/*
 * Keeps an INI file as a list of raw text lines and answers reads by scanning them, so comments,
 * blank lines and text it does not understand survive a load and save. Loading resolves the path,
 * reads the content and splits it into lines. Reads go through value(), which finds the section
 * header and then the key below it; writes replace, insert or erase lines in memory. Nothing
 * reaches the disk until save(), which joins the lines with the byte order mark, line ending and
 * final newline noted by parse(). Names match without regard to ASCII case, and the first match
 * wins.
 */
#include <kit/ini.h>

#include <kit/atomic_file.h>

#include <kit/paths.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace kit {
namespace {

constexpr const char* kSpaces = " \t\r\n";

// The result is a view into s, so it is valid only as long as the text behind it. Blank input
// gives an empty view.
std::string_view trim(std::string_view s) {
  size_t begin = s.find_first_not_of(kSpaces);
  if (begin == std::string_view::npos) return {};
  size_t end = s.find_last_not_of(kSpaces);
  return s.substr(begin, end - begin + 1);
}

// Folds only A to Z, so the result does not depend on the locale, and bytes from 0x80 up must
// match exactly.
bool equalsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x >= 'A' && x <= 'Z') x += 'a' - 'A';
    if (y >= 'A' && y <= 'Z') y += 'a' - 'A';
    if (x != y) return false;
  }
  return true;
}

bool isComment(std::string_view line) { return !line.empty() && (line[0] == ';' || line[0] == '#'); }

// The name of a "[name]" line, or nullopt for any other line.
std::optional<std::string_view> sectionName(std::string_view raw) {
  std::string_view line = trim(raw);
  if (line.size() < 2 || line[0] != '[') return std::nullopt;
  size_t close = line.find(']');
  if (close == std::string_view::npos) return std::nullopt;
  // Text after the bracket is ignored: "[ Video ] ; main" gives "Video". "[]" is a section too,
  // with an empty name.
  return trim(line.substr(1, close - 1));
}

struct KeyValue {
  std::string_view key;
  std::string_view value;
};

std::optional<KeyValue> keyValue(std::string_view raw) {
  std::string_view line = trim(raw);
  if (line.empty() || isComment(line) || line[0] == '[') return std::nullopt;
  // The first '=' splits the line, so "a=b=c" gives key "a" and value "b=c".
  size_t eq = line.find('=');
  if (eq == std::string_view::npos) return std::nullopt;
  std::string_view value = trim(line.substr(eq + 1));
  // Quotes go after the trim, so spaces inside them are kept. The size check stops a lone quote
  // from counting as both ends.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
    value = value.substr(1, value.size() - 2);
  return KeyValue{trim(line.substr(0, eq)), value};
}

} // namespace

IniFile::IniFile(const std::filesystem::path& path) { load(path); }

bool IniFile::load(const std::filesystem::path& path, std::uintmax_t maxBytes) {
  // The resolved path is kept even when the read fails, so a later save() writes to the place that
  // was looked up here.
  path_ = findFile(path);
  lines_.clear();
  error_.clear();
  loaded_ = false;
  std::string content;
  try {
    content = readFileLimited(path_, maxBytes);
  } catch (const FileReadError& e) {
    // A missing file is an ordinary case: the result is false, but error_ stays empty and nothing
    // is printed.
    if (e.reason() != FileReadError::Reason::Missing) {
      error_ = e.what();
      std::fprintf(stderr, "%s\n", error_.c_str());
    }
    return false;
  }
  loaded_ = true;
  parse(content);
  return true;
}

void IniFile::parse(std::string_view text) {
  lines_.clear();
  // A UTF-8 byte order mark is kept for the save but is not part of the first line.
  bom_ = text.substr(0, 3) == "\xEF\xBB\xBF";
  if (bom_) text.remove_prefix(3);
  // A single CRLF anywhere makes the whole file CRLF on save, and so does text without a line
  // break. Bare "\n" is kept only when no CRLF occurs.
  newline_ = text.find("\r\n") != std::string_view::npos || text.find('\n') == std::string_view::npos ? "\r\n" : "\n";
  finalNewline_ = text.empty() || text.back() == '\n';
  size_t start = 0;
  // A final newline adds no empty line: "a\nb\n" and "a\nb" both give two lines, and finalNewline_
  // holds the difference for text().
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines_.emplace_back(line);
    start = end + 1;
  }
}

std::string IniFile::text() const {
  std::string out = bom_ ? "\xEF\xBB\xBF" : "";
  for (size_t i = 0; i < lines_.size(); ++i) {
    out += lines_[i];
    if (i + 1 < lines_.size() || finalNewline_) out += newline_;
  }
  return out;
}

// The index points into lines_ and goes stale once a line is inserted or erased. When a section
// name occurs twice, only the first block is found.
long IniFile::findSection(std::string_view section) const {
  for (size_t i = 0; i < lines_.size(); ++i) {
    auto name = sectionName(lines_[i]);
    if (name && equalsIgnoreCase(*name, trim(section))) return static_cast<long>(i);
  }
  return -1;
}

// Gives the index of the next header, or the number of lines for the last section, so the
// section's body is header + 1 up to but excluding the result.
long IniFile::sectionEnd(long header) const {
  long i = header + 1;
  while (i < static_cast<long>(lines_.size()) && !sectionName(lines_[i])) ++i;
  return i;
}

long IniFile::findKey(long header, std::string_view key) const {
  long end = sectionEnd(header);
  for (long i = header + 1; i < end; ++i) {
    auto kv = keyValue(lines_[i]);
    if (kv && equalsIgnoreCase(kv->key, trim(key))) return i;
  }
  return -1;
}

std::optional<std::string> IniFile::value(std::string_view section, std::string_view key) const {
  long header = findSection(section);
  if (header < 0) return std::nullopt;
  long line = findKey(header, key);
  if (line < 0) return std::nullopt;
  // The dereference holds because findKey() returns only lines that keyValue() could split. The
  // copy keeps the result valid after lines_ changes.
  return std::string(keyValue(lines_[line])->value);
}

// An empty value, as in "key=", gives the default just like a missing key, although hasKey()
// reports it as present.
std::string IniFile::readString(std::string_view section, std::string_view key, std::string_view def) const {
  auto v = value(section, key);
  return v && !v->empty() ? *v : std::string(def);
}

int IniFile::readInt(std::string_view section, std::string_view key, int def) const {
  auto v = value(section, key);
  if (!v || v->empty()) return def;
  const char* begin = v->c_str();
  // Base 10 is forced without the prefix, so "010" reads as 10 and not as octal 8.
  bool hex = (begin[0] == '0' && (begin[1] == 'x' || begin[1] == 'X'));
  char* end = nullptr;
  errno = 0;
  long n = std::strtol(begin, &end, hex ? 16 : 10);
  // Text after the digits is ignored, so "12px" gives 12. No digits at all, or a number outside 32
  // bits, gives the default; errno was cleared first because strtol sets it only on failure.
  if (end == begin || errno == ERANGE || n < INT32_MIN || n > INT32_MAX) return def;
  return static_cast<int>(n);
}

bool IniFile::readBool(std::string_view section, std::string_view key, bool def) const {
  auto v = value(section, key);
  if (!v || v->empty()) return def;
  for (const char* yes : {"true", "yes", "on"})
    if (equalsIgnoreCase(*v, yes)) return true;
  for (const char* no : {"false", "no", "off"})
    if (equalsIgnoreCase(*v, no)) return false;
  // Words were tried first; what remains is read as a number: "2" is true, "0" is false, and
  // "maybe" has no digits and gives the default.
  char* end = nullptr;
  long n = std::strtol(v->c_str(), &end, 10);
  return end == v->c_str() ? def : n != 0;
}

double IniFile::readFloat(std::string_view section, std::string_view key, double def) const {
  auto v = value(section, key);
  if (!v || v->empty()) return def;
  // Values are written with '.', whatever the process locale says.
  std::istringstream in(*v);
  in.imbue(std::locale::classic());
  double d = 0;
  in >> d;
  return in.fail() ? def : d;
}

bool IniFile::hasSection(std::string_view section) const { return findSection(section) >= 0; }

bool IniFile::hasKey(std::string_view section, std::string_view key) const {
  return value(section, key).has_value();
}

// Names come in file order, and a repeated section is listed each time it occurs.
std::vector<std::string> IniFile::sections() const {
  std::vector<std::string> names;
  for (const std::string& line : lines_)
    if (auto name = sectionName(line)) names.emplace_back(*name);
  return names;
}

std::vector<std::string> IniFile::keys(std::string_view section) const {
  std::vector<std::string> names;
  long header = findSection(section);
  if (header < 0) return names;
  long end = sectionEnd(header);
  for (long i = header + 1; i < end; ++i)
    if (auto kv = keyValue(lines_[i])) names.emplace_back(kv->key);
  return names;
}

void IniFile::writeString(std::string_view section, std::string_view key, std::string_view value) {
  std::string entry = std::string(trim(key)) + "=" + std::string(value);
  long header = findSection(section);
  if (header < 0) {
    // A blank line sets the new section apart, unless the file is empty or already ends in one.
    if (!lines_.empty() && !trim(lines_.back()).empty()) lines_.emplace_back();
    lines_.push_back("[" + std::string(trim(section)) + "]");
    lines_.push_back(entry);
    return;
  }
  long line = findKey(header, key);
  if (line >= 0) {
    std::string_view original = trim(lines_[line]);
    // The key keeps the file's spelling: writing 5 to "volume" turns "Volume = 3" into "Volume=5".
    // The new string is complete before the assignment replaces the line that original still
    // views.
    lines_[line] = std::string(trim(original.substr(0, original.find('=')))) + "=" + std::string(value);
    return;
  }
  // After the section's last non-blank line, so the blank line before the next section stays.
  long insertAt = sectionEnd(header);
  while (insertAt > header + 1 && trim(lines_[insertAt - 1]).empty()) --insertAt;
  // With the header at 4, keys at 5 and 6, a blank line at 7 and the next header at 8, insertAt
  // goes from 8 to 7 and the entry lands right after the last key.
  lines_.insert(lines_.begin() + insertAt, entry);
}

void IniFile::writeInt(std::string_view section, std::string_view key, int value) {
  writeString(section, key, std::to_string(value));
}

void IniFile::writeBool(std::string_view section, std::string_view key, bool value) {
  writeString(section, key, value ? "1" : "0");
}

void IniFile::writeFloat(std::string_view section, std::string_view key, double value) {
  std::ostringstream out;
  // The classic locale writes '.' as the decimal point, which is what readFloat() expects. The
  // default precision gives six significant digits, so 0.12345678 becomes 0.123457.
  out.imbue(std::locale::classic());
  out << value;
  writeString(section, key, out.str());
}

// Removes only the first matching line. An unknown section or key changes nothing, and the header
// stays even when its last key goes.
void IniFile::deleteKey(std::string_view section, std::string_view key) {
  long header = findSection(section);
  if (header < 0) return;
  long line = findKey(header, key);
  if (line >= 0) lines_.erase(lines_.begin() + line);
}

bool IniFile::save() {
  if (path_.empty()) {
    saveError_ = "no file name to save the settings to";
    return false;
  }
  saveError_.clear();
  std::error_code ec;
  // The error code is not examined, since a folder that could not be made shows up as a failed
  // write just below.
  if (path_.has_parent_path()) std::filesystem::create_directories(path_.parent_path(), ec);
  // A full disk or a failed write keeps the old file whole; no temporary is left behind.
  if (!writeFileAtomically(path_, text(), &saveError_)) return false;
  loaded_ = true;
  return true;
}

// The new path replaces the old one, so later calls of save() without a path go there too.
bool IniFile::save(const std::filesystem::path& path) {
  path_ = findFile(path);
  return save();
}

} // namespace kit
