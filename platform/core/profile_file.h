#pragma once
// INI ("profile") files as the content tables, the version INIs and the
// hand-off INI use them. Names and values are byte strings (GBK, unconverted).
//
// Reading: section and key names match ignoring ASCII case; names and values
// lose blanks, tabs and CRs at both ends; the first "=" ends a key; a line
// without "=" gives nothing; sections and keys come back in file order; a value
// holds at most 2,047 bytes; a missing file, section or key gives the default.
// Each read opens the file anew and holds nothing open afterwards.
//
// Writing replaces a value where it stands and keeps the rest of the file;
// a missing section or key is added; lines end in CR LF; no blanks around "=".
// The new text goes to TempPathFor(path) and is renamed over the file, so the
// file always holds its old text or the whole new one.
#include <string>
#include <utility>
#include <vector>

class ProfileFile {
public:
    static constexpr size_t kMaxValueBytes = 2047;
    // The name lists come through a buffer of this size: each name and a
    // terminating zero byte, and one more zero at the end.
    static constexpr size_t kNameListBufferBytes = 16384;

    explicit ProfileFile(std::string path) : path_(std::move(path)) {}

    const std::string& path() const { return path_; }

    std::vector<std::string> ReadSections() const;
    std::vector<std::string> ReadSection(const std::string& section) const;
    std::string ReadString(const std::string& section, const std::string& key,
                           const std::string& defaultValue) const;

    // Returns false when the file cannot be read back or written; the file is
    // then left as it was.
    bool WriteString(const std::string& section, const std::string& key,
                     const std::string& value) const;

    // Sets several keys of one section, in order, in one write: the file
    // then holds either all of the new values or its old text.
    bool WriteStrings(const std::string& section,
                      const std::vector<std::pair<std::string, std::string>>& values) const;

    // The file beside `path` that this process writes before renaming it over
    // `path`.
    static std::string TempPathFor(const std::string& path);

private:
    std::string path_;
};
