#include "platform/native_console.h"
#include "platform/win/native_console_win.h"

#include <gtest/gtest.h>

#include <string>

namespace quelbo::native {
namespace {

struct Decoding {
    const char* what;
    unsigned int codePage;
    std::string bytes;
    std::string utf8;
};

// Bytes as PowerShell prints them into a pipe on Windows of different languages: the OEM code
// page of a Chinese Windows (936), of a Western European one (850, where "®" is 0xA9 and Latin-1
// would read "©"), and UTF-8 where the user switched Windows to it.
TEST(CodePageBytesToUtf8, DecodesWhatPowerShellPrintsInTheOemCodePage) {
    const Decoding cases[] = {
        {"CP936 Chinese", 936, "\xD3\xB2\xBC\xFE\xD0\xC5\xCF\xA2", "硬件信息"},
        {"CP936 device name", 936, "\xD3\xA2\xCC\xD8\xB6\xFB(R) Wi-Fi 6 AX201 160MHz",
         "英特尔(R) Wi-Fi 6 AX201 160MHz"},
        {"CP936 euro sign", 936, "\x80", "€"},
        {"CP936 JSON line", 936, "{\"Name\":\"\xCD\xA8\xD3\xC3\"}\r\n", "{\"Name\":\"通用\"}\r\n"},
        {"CP850 registered sign", 850, "Intel\xA9 Wi-Fi 6 AX201", "Intel® Wi-Fi 6 AX201"},
        {"CP437 box", 437, "\xC9\xCD\xBB", "╔═╗"},
        {"UTF-8", 65001, "Intel\xC2\xAE \xE7\xA1\xAC\xE4\xBB\xB6 \xF0\x9F\x96\xA5",
         "Intel® 硬件 \xF0\x9F\x96\xA5"},
        {"empty", 936, "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(codePageBytesToUtf8(c.bytes, c.codePage), c.utf8) << c.what;
    }
}

// A byte that starts no character becomes U+FFFD and nothing around it is lost: not the ASCII
// byte after a lead byte (Windows' lenient decoding swallows it into a "?"), not the character
// after a lead byte that has no trail byte. Each byte that belongs to no character counts once,
// as on Linux.
TEST(CodePageBytesToUtf8, ReplacesInvalidBytesAndKeepsTheirNeighbours) {
    const Decoding cases[] = {
        {"lead byte before a space", 936, "\xD3 X", "\xEF\xBF\xBD X"},
        {"lead byte before the line end", 936, "\xD3\r\n", "\xEF\xBF\xBD\r\n"},
        {"lead byte at the end", 936, "\xD0\xC5\xCF", "信\xEF\xBF\xBD"},
        {"undefined single byte", 936,
         "a\xFF"
         "b",
         "a\xEF\xBF\xBD"
         "b"},
        {"UTF-8 cut sequence", 65001,
         "\xE7\xA1"
         "A",
         "\xEF\xBF\xBD\xEF\xBF\xBD"
         "A"},
        {"UTF-8 stray trail bytes", 65001, "\x80\x80ok", "\xEF\xBF\xBD\xEF\xBF\xBDok"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(codePageBytesToUtf8(c.bytes, c.codePage), c.utf8) << c.what;
    }
}

// A code page Windows does not know still gives the ASCII text, which is most of what the probes
// read (JSON), and marks the rest.
TEST(CodePageBytesToUtf8, KeepsAsciiWithAnUnknownCodePage) {
    EXPECT_EQ(codePageBytesToUtf8("{\"a\":\"\xD3\xB2\"}", 12345),
              "{\"a\":\"\xEF\xBF\xBD\xEF\xBF\xBD\"}");
}

// The console's code page, whichever the machine has, keeps ASCII as it is.
TEST(ConsoleBytesToUtf8, KeepsAscii) {
    EXPECT_EQ(consoleBytesToUtf8("[{\"Name\":\"PCI\\\\VEN_8086\"}]\r\n"),
              "[{\"Name\":\"PCI\\\\VEN_8086\"}]\r\n");
    EXPECT_EQ(consoleBytesToUtf8(""), "");
}

} // namespace
} // namespace quelbo::native
