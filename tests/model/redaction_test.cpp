/*
 * Checks that identifying data is removed from reports while the rest stays as it was. sampleEdid
 * builds a complete EDID and hexText writes it in several notations; redactEdidText must then
 * blank just the serial fields, or replace text that is no EDID as a whole. redactReport is
 * checked last, on a JSON report whose listed members are replaced wherever they stand.
 */
#include "model/redaction.h"
#include "support/hex_bytes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace quelbo {
namespace {

// A two-block EDID: ID serial 0x01020304 and a serial-number descriptor "SN12345" in the third
// descriptor slot, a product name descriptor in the fourth, both blocks with right checksums.
std::vector<std::uint8_t> sampleEdid() {
    std::vector<std::uint8_t> edid(256, 0);
    const std::uint8_t header[] = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00,
                                   0x10, 0xAC, 0x2D, 0x42, 0x01, 0x02, 0x03, 0x04};
    std::copy(std::begin(header), std::end(header), edid.begin());
    edid[54] = 0x4D; // a detailed timing: pixel clock not zero
    edid[55] = 0xD0;
    // Fills one descriptor: tag at byte 3, text in 13 bytes from byte 5. Resizing pads with
    // spaces, so "SN12345\n" gets five of them, and for offset 90 the text takes up bytes 95 to
    // 107.
    const auto text = [&](std::size_t offset, std::uint8_t tag, std::string value) {
        edid[offset + 3] = tag;
        value.resize(13, ' ');
        std::copy(value.begin(), value.end(), edid.begin() + offset + 5);
    };
    text(90, 0xFF, "SN12345\n");
    text(108, 0xFC, "DELL U2722D\n");
    edid[128] = 0x02; // a CTA extension
    edid[130] = 0x7E;
    for (std::size_t block : {0u, 128u}) {
        unsigned sum = 0;
        for (std::size_t i = block; i < block + 127; ++i) {
            sum += edid[i];
        }
        // The last byte brings the block's sum to a multiple of 256. The outer remainder covers a
        // sum that already is one: for 512, 256 - 0 gives 256, which becomes 0.
        edid[block + 127] = static_cast<std::uint8_t>((256 - sum % 256) % 256);
    }
    return edid;
}

std::string hexText(const std::vector<std::uint8_t>& bytes, bool separated, bool lower = false) {
    const char* digits = lower ? "0123456789abcdef" : "0123456789ABCDEF";
    std::string text;
    for (const std::uint8_t byte : bytes) {
        if (separated && !text.empty()) {
            text += ", ";
        }
        text += digits[byte >> 4];
        text += digits[byte & 15];
    }
    return text;
}

TEST(RedactEdidText, ClearsTheSerialFieldsAndKeepsEverythingElseWithARightChecksum) {
    const std::vector<std::uint8_t> original = sampleEdid();
    struct Case {
        const char* form;
        std::string text;
    };
    const Case cases[] = {
        {"raw, separated", hexText(original, true)},
        {"one run", hexText(original, false)},
        {"lower case", hexText(original, false, true)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        const std::string redacted = redactEdidText(c.text);
        ASSERT_EQ(redacted.size(), c.text.size());
        const std::vector<std::uint8_t> bytes = test::hexBytes(redacted);
        ASSERT_EQ(bytes.size(), original.size());
        // The form stays: same separators and case wherever the bytes did not change.
        EXPECT_EQ(redacted.substr(0, 24), c.text.substr(0, 24));

        EXPECT_THAT(std::vector(bytes.begin() + 12, bytes.begin() + 16),
                    ::testing::Each(std::uint8_t{0}));
        EXPECT_EQ(std::string(bytes.begin() + 95, bytes.begin() + 108), "REDACTED\n    ");
        EXPECT_EQ(redacted.find(hexText({'S', 'N', '1', '2'}, false)), std::string::npos);
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            // Byte 127 is the first block's checksum, which may change with the serial. Byte 255
            // is not listed, so the extension block must stay untouched.
            const bool serial = (i >= 12 && i < 16) || (i >= 95 && i < 108) || i == 127;
            if (!serial) {
                EXPECT_EQ(bytes[i], original[i]) << "byte " << i;
            }
        }
        for (std::size_t block : {0u, 128u}) {
            unsigned sum = 0;
            for (std::size_t i = block; i < block + 128; ++i) {
                sum += bytes[i];
            }
            EXPECT_EQ(sum % 256, 0u) << "block at " << block;
        }
    }
}

TEST(RedactEdidText, ReplacesWhatIsNoEdidAsAWhole) {
    const std::string block = hexText(sampleEdid(), false);
    // Each text breaks one condition: no hex text, 100 bytes where a block has 128, an odd number
    // of digits, a non-hex character near the end, a trailing comma. None may be redacted in part,
    // since a serial could remain in bytes that cannot be placed.
    for (const std::string& text :
         {std::string("not an EDID"), block.substr(0, 200), block.substr(1), block + "Z0",
          hexText(sampleEdid(), true) + ","}) {
        EXPECT_EQ(redactEdidText(text), kRedactedMarker) << text.substr(0, 40);
    }
}

TEST(RedactReport, ReplacesTheListedMembersWhereverTheyStandAndNothingElse) {
    const std::string edid = hexText(sampleEdid(), false);
    // Category and key decide together: Name is replaced under Motherboard and System but kept
    // under CPU and HPET. The empty serial number of the second memory module stays empty.
    const Json report = {
        {"CPU", {{{"Name", "i7"}, {"ProcessorId", "BFEBFBFF000B0671"}}}},
        {"Motherboard", {{"Name", "DESKTOP-1"}, {"Product", "Z790"}, {"SerialNumber", "B1"}}},
        {"Memory", {{{"SerialNumber", "M1"}, {"PartNumber", "P1"}}, {{"SerialNumber", ""}}}},
        {"Disk", {{{"SerialNumber", "D1"}, {"UniqueId", "eui.1"}, {"Model", "980 PRO"}}}},
        {"Monitor",
         {{"DELL",
           {{"HardwareID", "MONITOR\\DEL422D"},
            {"EDID", {{"OriginEDID", hexText(sampleEdid(), true)}, {"StrEDID", edid}}}}}}},
        {"OperatingSystem", {{"CSName", "DESKTOP-1"}, {"SerialNumber", "00330-1"}}},
        {"System", {{"Name", "DESKTOP-1"}, {"NumberOfProcessors", 1}}},
        {"HPET", {{"Name", "HPET"}, {"ACPI Path", "\\_SB.HPET"}}},
    };
    Json expected = report;
    const std::string marker(kRedactedMarker);
    expected["Motherboard"]["Name"] = marker;
    expected["Motherboard"]["SerialNumber"] = marker;
    expected["Memory"][0]["SerialNumber"] = marker;
    expected["Disk"][0]["SerialNumber"] = marker;
    expected["Disk"][0]["UniqueId"] = marker;
    // The expected value comes from redactEdidText itself, so this shows only that the report
    // applies it to both EDID members; the tests above check the bytes.
    expected["Monitor"]["DELL"]["EDID"]["OriginEDID"] = redactEdidText(hexText(sampleEdid(), true));
    expected["Monitor"]["DELL"]["EDID"]["StrEDID"] = redactEdidText(edid);
    expected["OperatingSystem"]["CSName"] = marker;
    expected["OperatingSystem"]["SerialNumber"] = marker;
    expected["System"]["Name"] = marker;

    const Json redacted = redactReport(report);
    EXPECT_EQ(redacted, expected) << redacted.dump(2);
    EXPECT_EQ(redacted.dump().find("SN1234"), std::string::npos);
}

} // namespace
} // namespace quelbo
