#include "profile_file.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

bool IsTrimmed(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsTrimmed(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsTrimmed(s.back())) s.remove_suffix(1);
    return s;
}

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    return true;
}

// One meaningful line of the file: a section header or a key line.
struct Line {
    enum Kind { Section, Key, Other } kind = Other;
    std::string_view name;   // section or key name, trimmed
    std::string_view value;  // key value, trimmed
};

Line Classify(std::string_view raw) {
    const std::string_view text = Trim(raw);
    Line line;
    if (!text.empty() && text.front() == '[') {
        std::string_view inner = text.substr(1);
        const size_t close = inner.find(']');
        if (close != std::string_view::npos) inner = inner.substr(0, close);
        line.kind = Line::Section;
        line.name = Trim(inner);
        return line;
    }
    const size_t eq = text.find('=');
    if (eq == std::string_view::npos) return line;
    line.kind = Line::Key;
    line.name = Trim(text.substr(0, eq));
    line.value = Trim(text.substr(eq + 1));
    return line;
}

// Splits at CR and at LF; the empty pieces a CR LF leaves are blank lines,
// which every reader ignores.
template <typename Visit>
void ForEachLine(std::string_view text, Visit visit) {
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '\r' || text[i] == '\n') {
            if (i > start) visit(text.substr(start, i - start));
            start = i + 1;
        }
    }
}

bool ReadWhole(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    try {
        out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } catch (const std::ios_base::failure&) {
        // A folder opens as a stream, and its first read throws.
        return false;
    }
    return !in.bad();
}

// Visits the key lines of the first section called `section`.
template <typename Visit>
void ForEachKeyOf(const std::string& content, std::string_view section, Visit visit) {
    bool inside = false;
    bool done = false;
    ForEachLine(content, [&](std::string_view raw) {
        if (done) return;
        const Line line = Classify(raw);
        if (line.kind == Line::Section) {
            if (inside) done = true;
            inside = SameName(line.name, section);
        } else if (inside && line.kind == Line::Key) {
            if (!visit(line)) done = true;
        }
    });
}

// Keeps names while they fit the name-list buffer, as the list API gives them.
void AppendName(std::vector<std::string>& names, size_t& used, std::string_view name) {
    const size_t need = name.size() + 1;
    if (used + need >= ProfileFile::kNameListBufferBytes) return;
    used += need;
    names.emplace_back(name);
}

}  // namespace

std::vector<std::string> ProfileFile::ReadSections() const {
    std::vector<std::string> names;
    std::string content;
    if (!ReadWhole(path_, content)) return names;
    size_t used = 0;
    ForEachLine(content, [&](std::string_view raw) {
        const Line line = Classify(raw);
        if (line.kind != Line::Section) return;
        for (const auto& seen : names)
            if (SameName(seen, line.name)) return;
        AppendName(names, used, line.name);
    });
    return names;
}

std::vector<std::string> ProfileFile::ReadSection(const std::string& section) const {
    std::vector<std::string> names;
    std::string content;
    if (!ReadWhole(path_, content)) return names;
    size_t used = 0;
    ForEachKeyOf(content, Trim(section), [&](const Line& line) {
        AppendName(names, used, line.name);
        return true;
    });
    return names;
}

std::string ProfileFile::ReadString(const std::string& section, const std::string& key,
                                    const std::string& defaultValue) const {
    std::string content;
    if (!ReadWhole(path_, content)) return defaultValue.substr(0, kMaxValueBytes);
    const std::string_view wanted = Trim(key);
    std::string value = defaultValue;
    ForEachKeyOf(content, Trim(section), [&](const Line& line) {
        if (!SameName(line.name, wanted)) return true;
        value.assign(line.value);
        return false;
    });
    if (value.size() > kMaxValueBytes) value.resize(kMaxValueBytes);
    return value;
}

namespace {

// The file's lines, each with its own line end (CR LF, LF or CR, as the
// readers cut them), so unchanged lines are kept byte for byte.
std::vector<std::string_view> RawLines(std::string_view content) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (start < content.size()) {
        size_t end = content.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = content.size();
        else if (content[end] == '\r' && end + 1 < content.size() && content[end + 1] == '\n') end += 2;
        else end += 1;
        lines.push_back(content.substr(start, end - start));
        start = end;
    }
    return lines;
}

bool EndsLine(std::string_view line) { return !line.empty() && (line.back() == '\n' || line.back() == '\r'); }

// A raw line read as the readers see it: without its line end.
Line ClassifyRaw(std::string_view line) {
    while (EndsLine(line)) line.remove_suffix(1);
    return Classify(line);
}

// The text of the file after setting section/key to value.
std::string WithValue(std::string_view content, std::string_view section, std::string_view key,
                      const std::string& value) {
    const std::string keyLine = std::string(key) + "=" + value + "\r\n";
    std::vector<std::string_view> lines = RawLines(content);

    size_t header = lines.size();
    for (size_t i = 0; i < lines.size() && header == lines.size(); ++i) {
        const Line line = ClassifyRaw(lines[i]);
        if (line.kind == Line::Section && SameName(line.name, section)) header = i;
    }

    std::string out;
    auto appendLines = [&](size_t from, size_t to) {
        for (size_t i = from; i < to; ++i) out.append(lines[i]);
    };
    auto appendNewLine = [&](const std::string& text) {
        if (!out.empty() && !EndsLine(out)) out += "\r\n";
        out += text;
    };

    if (header == lines.size()) {
        appendLines(0, lines.size());
        appendNewLine("[" + std::string(section) + "]\r\n" + keyLine);
        return out;
    }
    size_t insertAfter = header;  // the last key line of the section
    for (size_t i = header + 1; i < lines.size(); ++i) {
        const Line line = ClassifyRaw(lines[i]);
        if (line.kind == Line::Section) break;
        if (line.kind != Line::Key) continue;
        if (SameName(line.name, key)) {
            appendLines(0, i);
            out += EndsLine(lines[i]) ? keyLine : keyLine.substr(0, keyLine.size() - 2);
            appendLines(i + 1, lines.size());
            return out;
        }
        insertAfter = i;
    }
    appendLines(0, insertAfter + 1);
    appendNewLine(keyLine);
    appendLines(insertAfter + 1, lines.size());
    return out;
}

// Creates the file anew (what stands there, a link too, is removed first, and
// nothing is written through a link) and writes all of text. False when a
// step fails; the caller removes what was made.
bool WriteNew(const std::string& path, std::string_view text) {
    if (unlink(path.c_str()) != 0 && errno != ENOENT) return false;
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    bool written = true;
    while (written && !text.empty()) {
        const ssize_t n = write(fd, text.data(), text.size());
        if (n > 0) text.remove_prefix(static_cast<size_t>(n));
        else written = n < 0 && errno == EINTR;
    }
    return close(fd) == 0 && written;
}

}  // namespace

bool ProfileFile::WriteString(const std::string& section, const std::string& key,
                              const std::string& value) const {
    return WriteStrings(section, {{key, value}});
}

bool ProfileFile::WriteStrings(const std::string& section,
                               const std::vector<std::pair<std::string, std::string>>& values) const {
    std::string updated;
    if (access(path_.c_str(), F_OK) == 0 && !ReadWhole(path_, updated)) return false;
    for (const auto& [key, value] : values) updated = WithValue(updated, Trim(section), Trim(key), value);
    // Written beside the file and renamed over it, so a reader or a failed
    // write never meets a part of the file; each process has a name of its own.
    const std::string temp = TempPathFor(path_);
    if (!WriteNew(temp, updated) || std::rename(temp.c_str(), path_.c_str()) != 0) {
        unlink(temp.c_str());
        return false;
    }
    return true;
}

std::string ProfileFile::TempPathFor(const std::string& path) {
    return path + "." + std::to_string(getpid()) + ".tmp";
}
