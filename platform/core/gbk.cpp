#include "gbk.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>

namespace {

// One conversion direction; the descriptor lives as long as the call.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        if (valid()) iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    // Converts all of in. Where a sequence cannot be converted, writes
    // `replacement` and skips the bytes that `skip` says the sequence holds.
    template <typename Skip>
    std::string run(std::string_view in, std::string_view replacement, Skip skip, bool* exact) {
        std::string out;
        if (!valid()) {
            if (exact) *exact = in.empty();
            return out;
        }
        out.reserve(in.size() * 2 + 8);
        char* src = const_cast<char*>(in.data());
        size_t srcLeft = in.size();
        char buffer[4096];
        while (srcLeft > 0) {
            char* dst = buffer;
            size_t dstLeft = sizeof buffer;
            const size_t rc = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
            out.append(buffer, static_cast<size_t>(dst - buffer));
            if (rc != static_cast<size_t>(-1)) continue;
            if (errno == E2BIG) continue;
            // EILSEQ or EINVAL: an invalid or truncated sequence at src.
            out.append(replacement);
            if (exact) *exact = false;
            const size_t n = std::min(srcLeft, skip(src, srcLeft));
            src += n;
            srcLeft -= n;
            iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        }
        flush(out);
        return out;
    }

private:
    void flush(std::string& out) {
        char buffer[64];
        char* dst = buffer;
        size_t dstLeft = sizeof buffer;
        iconv(cd_, nullptr, nullptr, &dst, &dstLeft);
        out.append(buffer, static_cast<size_t>(dst - buffer));
    }

    iconv_t cd_;
};

// A bad GBK sequence is dropped one byte at a time, so an ASCII byte that
// follows a stray lead byte survives.
size_t SkipOneByte(const char*, size_t) { return 1; }

// A UTF-8 character GBK lacks is dropped whole: its lead and continuation bytes.
size_t SkipUtf8Character(const char* p, size_t left) {
    size_t n = 1;
    while (n < left && (static_cast<unsigned char>(p[n]) & 0xC0) == 0x80) ++n;
    return n;
}

}  // namespace

namespace gbk {

std::string ToUtf8(std::string_view gbkBytes) {
    Converter converter("UTF-8", "GBK");
    return converter.run(gbkBytes, "\xEF\xBF\xBD", SkipOneByte, nullptr);
}

std::string FromUtf8(std::string_view utf8, bool* exact) {
    if (exact) *exact = true;
    Converter converter("GBK", "UTF-8");
    return converter.run(utf8, "?", SkipUtf8Character, exact);
}

}  // namespace gbk
