#pragma once
// GBK (code page 936) <-> UTF-8, over the C library's iconv. Shared by the GUI
// program and the updater, so it uses nothing but the standard library.
#include <string>
#include <string_view>

namespace gbk {

// Decodes GBK bytes. A byte sequence that is not valid GBK becomes U+FFFD and
// decoding goes on with the next byte, so no input is ever lost silently.
std::string ToUtf8(std::string_view gbkBytes);

// Encodes UTF-8 text as GBK. A character GBK cannot represent, or invalid
// UTF-8, becomes '?' and clears *exact when it is given.
std::string FromUtf8(std::string_view utf8, bool* exact = nullptr);

}  // namespace gbk
