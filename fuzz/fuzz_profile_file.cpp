// ProfileFile on arbitrary file contents: the reading rules hold for every
// name and value it gives, and a written value reads back where it was set
// while the rest of the file reads as before.
#include "fuzz_check.h"
#include "profile_file.h"

#include <cctype>
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

bool IsTrimmed(char c) { return c == ' ' || c == '\t' || c == '\r'; }

bool HasNoOuterBlanks(std::string_view s) { return s.empty() || (!IsTrimmed(s.front()) && !IsTrimmed(s.back())); }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsTrimmed(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsTrimmed(s.back())) s.remove_suffix(1);
    return s;
}

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

const std::string& ScratchFile() {
    static const std::string path = [] {
        char folder[] = "/tmp/fuzz_profile_file-XXXXXX";
        FUZZ_CHECK(mkdtemp(folder) != nullptr);
        return std::string(folder) + "/t.ini";
    }();
    return path;
}

void WriteFile(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    FUZZ_CHECK(out.good());
}

// Every key of every section, with its value, as the reads give them.
struct Reading {
    std::vector<std::string> sections;
    std::vector<std::vector<std::string>> keys;
    std::vector<std::vector<std::string>> values;
};

Reading ReadAll(const ProfileFile& ini) {
    Reading r;
    r.sections = ini.ReadSections();
    for (const std::string& section : r.sections) {
        FUZZ_CHECK(HasNoOuterBlanks(section));
        FUZZ_CHECK(section.find_first_of("]\r\n") == std::string::npos);
        r.keys.push_back(ini.ReadSection(section));
        r.values.emplace_back();
        for (const std::string& key : r.keys.back()) {
            FUZZ_CHECK(HasNoOuterBlanks(key));
            FUZZ_CHECK(key.find_first_of("=\r\n") == std::string::npos);
            const std::string value = ini.ReadString(section, key, "default");
            FUZZ_CHECK(value.size() <= ProfileFile::kMaxValueBytes);
            // A value is trimmed, then cut to its bound: the cut may end on a blank.
            FUZZ_CHECK(value.size() == ProfileFile::kMaxValueBytes || HasNoOuterBlanks(value));
            FUZZ_CHECK(value.empty() || !IsTrimmed(value.front()));
            FUZZ_CHECK(value.find_first_of("\r\n") == std::string::npos);
            r.values.back().push_back(value);
        }
    }
    return r;
}

// The value to write: the input's first bytes on one line, as a reader gives it back.
std::string ValueFrom(std::string_view data) {
    std::string_view value = data.substr(0, 40);
    value = value.substr(0, value.find_first_of("\r\n"));
    return std::string(Trim(value));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    const std::string_view data(reinterpret_cast<const char*>(bytes), size);
    const std::string& path = ScratchFile();
    WriteFile(path, data);
    const ProfileFile ini(path);
    const Reading before = ReadAll(ini);
    FUZZ_CHECK(ini.ReadString("no such section", "no such key", "d") == "d");

    // Set the first key of the first section that has one, or a new one.
    size_t s = 0;
    while (s < before.sections.size() && before.keys[s].empty()) ++s;
    const bool existing = s < before.sections.size();
    const std::string section = existing ? before.sections[s] : "fuzz";
    const std::string key = existing ? before.keys[s][0] : "k";
    const std::string value = ValueFrom(data);
    FUZZ_CHECK(ini.WriteString(section, key, value));
    FUZZ_CHECK(ini.ReadString(section, key, "default") == value);

    const Reading after = ReadAll(ini);
    for (size_t i = 0; i < before.sections.size(); ++i) {
        FUZZ_CHECK(i < after.sections.size() && after.sections[i] == before.sections[i]);
        FUZZ_CHECK(after.keys[i] == before.keys[i]);
        for (size_t j = 0; j < before.keys[i].size(); ++j)
            if (i != s || !SameName(before.keys[i][j], key)) FUZZ_CHECK(after.values[i][j] == before.values[i][j]);
    }
    return 0;
}
