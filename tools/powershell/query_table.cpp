/*
 * Decides which known query a PowerShell script is by searching it for fixed pieces of text, and
 * pulls out the device IDs or the nested scripts it names. recogniseScript tries the joined kinds
 * first and hands such a run to recogniseJoined, which calls recogniseScript again on the scripts
 * inside. For other scripts it collects the matching rows of the table, accepts exactly one, and
 * then reads the quoted literals behind that row's anchor. The literal readers consume a
 * string_view from the front, so what remains in the view is the parse position. Results point at
 * rows of the one static table instead of copying them.
 */
#include "query_table.h"

namespace quelbo::standin {

namespace {

// Each row holds what no other script of the probes holds together: the CIM class, cmdlet or
// registry key plus the shape of the command around it. Matching is deliberately by several
// marks, so that a script which changes its class, property list or output shape is no longer
// recognised and the stand-in says so instead of answering it with a stale recording.
const std::vector<QueryKind>& table() {
    // Built on the first call and never changed afterwards, so the QueryKind pointers kept in
    // RecognisedQuery and JoinedPart stay valid. Row order does not decide between kinds that are
    // not joined, as two matches are refused. A new row must therefore not have marks that another
    // kind's script also holds in full. The quote that ends "-InstanceId '" keeps the per-device
    // rows apart from their batches, which write "-InstanceId $instanceIds".
    static const std::vector<QueryKind> kinds = {
        {"pnp-inventory",
         {"Get-CimInstance -Query \"SELECT * FROM Win32_PnPEntity\"", "HardwareID -join ', '",
          "ConvertTo-Json"},
         {}},
        {"bios",
         {"Get-CimInstance -Class Win32_BIOS", "Select-Object Name, Version, Manufacturer"},
         {}},
        {"processors",
         {"Get-CimInstance -ClassName Win32_Processor", "VirtualizationFirmwareEnabled",
          "ConvertTo-Json"},
         {}},
        {"base-board",
         {"Get-CimInstance -ClassName Win32_BaseBoard", "Select-Object Manufacturer, Model",
          "ConvertTo-Json"},
         {}},
        {"computer-system",
         {"Get-CimInstance -ClassName Win32_ComputerSystem", "PCSystemType", "ConvertTo-Json"},
         {}},
        {"operating-system",
         {"Get-CimInstance -ClassName Win32_OperatingSystem", "OSArchitecture", "ConvertTo-Json"},
         {}},
        {"memory-modules",
         {"Get-CimInstance -ClassName Win32_PhysicalMemory", "[PSCustomObject]", "SMBIOSMemoryType",
          "ConvertTo-Json"},
         {}},
        {"physical-disks",
         {"Get-PhysicalDisk | Select-Object", "BusType", "MediaType", "ConvertTo-Json"},
         {}},
        {"network-addresses",
         {"-ClassName Win32_NetworkAdapter", "PhysicalAdapter = True",
          "Select-Object PNPDeviceID, MACAddress", "ConvertTo-Json"},
         {}},
        {"monitor-identity",
         {"-ClassName WmiMonitorID", "-ClassName WmiMonitorBasicDisplayParams",
          "Win32_VideoController", "ConvertTo-Json"},
         {}},
        {"monitor-connections", {"-Class WmiMonitorConnectionParams", "ConvertTo-Json"}, {}},
        {"monitor-source-modes",
         {"-Class WmiMonitorListedSupportedSourceModes", "HorizontalActivePixels",
          "ConvertTo-Json"},
         {}},
        {"edid-registry",
         {"HKLM:\\SYSTEM\\CurrentControlSet\\Enum\\DISPLAY", "$properties.EDID -join ', '",
          "ConvertTo-Json"},
         {}},
        {"device-properties",
         {"Get-PnpDeviceProperty -InstanceId '", "'DEVPKEY_Device_LocationPaths'",
          "'DEVPKEY_PciDevice_SubClass'", "'DEVPKEY_Device_BusReportedDeviceDesc'",
          "ConvertTo-Json"},
         "-InstanceId "},
        {"parent-device",
         {"Get-PnpDeviceProperty -InstanceId '",
          "-KeyName 'DEVPKEY_Device_Parent' | Select-Object -ExpandProperty Data"},
         "-InstanceId "},
        {"bar-types",
         {"Get-PnpDeviceProperty -InstanceId '",
          "-keyName 'DEVPKEY_PciDevice_BarTypes' | Select-Object -ExpandProperty Data"},
         "-InstanceId "},
        {"device-memory-addresses",
         {"Get-CimInstance -ClassName Win32_VideoController", "$_.PNPDeviceID -eq '",
          "Get-CimAssociatedInstance", "-ResultClassName Win32_DeviceMemoryAddress",
          "ConvertTo-Json"},
         "$_.PNPDeviceID -eq "},
        {"device-properties-batch",
         {"Get-PnpDeviceProperty -InstanceId $instanceIds", "'DEVPKEY_Device_LocationPaths'",
          "'DEVPKEY_PciDevice_SubClass'", "'DEVPKEY_Device_BusReportedDeviceDesc'",
          "$deviceInfo[$instanceId] = $info", "ConvertTo-Json -Depth 3"},
         {},
         "$instanceIds = "},
        {"parent-device-batch",
         {"Get-PnpDeviceProperty -InstanceId $instanceIds -KeyName 'DEVPKEY_Device_Parent'",
          "$deviceParents[$instanceId] = $parent.Data", "ConvertTo-Json"},
         {},
         "$instanceIds = "},
        {"display-resources-batch",
         {"Get-PnpDeviceProperty -InstanceId $instanceIds -KeyName 'DEVPKEY_PciDevice_BarTypes'",
          "Get-CimInstance -ClassName Win32_VideoController", "$_.PNPDeviceID -eq $instanceId",
          "-ResultClassName Win32_DeviceMemoryAddress | Select-Object StartingAddress, "
          "EndingAddress",
          "BarTypes = ($barType.Data | Out-String)", "ConvertTo-Json -Depth 4"},
         {},
         "$instanceIds = "},
        {"joined-queries",
         {"$joinedQueries = [ordered]@{}",
          "& ([scriptblock]::Create($joinedQueries[$joinedName])) 2>&1 6>&1",
          "$_ -is [System.Management.Automation.ErrorRecord]",
          "$joinedPrinted = -join @($joinedOutput | ForEach-Object { \"$_`r`n\" })",
          "[PSCustomObject]@{ JoinedQuery = $joinedName; Printed = $joinedPrinted } | "
          "ConvertTo-Json -Compress"},
         {},
         {},
         "$joinedQueries["},
        {"secure-boot",
         {"Registry::HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Control\\SecureBoot\\State",
          "UEFISecureBootEnabled", "Test-Path"},
         {}},
        {"csm",
         {"Registry::HKEY_LOCAL_MACHINE\\SYSTEM\\ControlSet001\\Control", "SystemStartOptions",
          "-like \"*NOVGA*\""},
         {}},
        {"ahci",
         {"HKLM:\\SYSTEM\\CurrentControlSet\\Services\\storahci", "Select-Object Start",
          "ConvertTo-Json"},
         {}},
    };
    return kinds;
}

// The length of the quote character at the start of text: 1 for ', 3 for U+2018..U+201B in
// UTF-8 (E2 80 98..9B), 0 for anything else.
std::size_t quoteLength(std::string_view text) {
    if (text.starts_with('\'')) {
        return 1;
    }
    // The third byte is compared as unsigned because 0x98 to 0x9B are negative where char is
    // signed, and the range test would then fail. The size test comes first, so a text cut off
    // inside the sequence is not read past its end.
    if (text.size() >= 3 && text[0] == '\xE2' && text[1] == '\x80' &&
        static_cast<unsigned char>(text[2]) >= 0x98 &&
        static_cast<unsigned char>(text[2]) <= 0x9B) {
        return 3;
    }
    return 0;
}

} // namespace

std::span<const QueryKind> queryKinds() {
    return table();
}

namespace {

// The literal at the start of text, blanks before it skipped; `text` is left just after it.
std::optional<std::string> takeQuotedLiteral(std::string_view& text) {
    // Skips spaces only: a tab or line break before the quote means there is no literal here.
    while (text.starts_with(' ')) {
        text.remove_prefix(1);
    }
    const std::size_t opening = quoteLength(text);
    // On failure the view has already lost its blanks, and further down perhaps the whole text, so
    // callers must not go on reading from it after an empty result.
    if (opening == 0) {
        return std::nullopt;
    }
    text.remove_prefix(opening);
    std::string value;
    while (!text.empty()) {
        const std::size_t quote = quoteLength(text);
        // Copying single bytes keeps other UTF-8 characters whole: E2 is a lead byte, so a
        // typographic quote cannot begin in the middle of another valid character.
        if (quote == 0) {
            value.push_back(text.front());
            text.remove_prefix(1);
            continue;
        }
        // A quote closes the literal only if no second quote follows directly. From 'a''b' x the
        // loop takes a, sees two quotes and keeps one, takes b, then meets a quote before a blank:
        // the value is a'b and the view is left at " x". The empty literal '' closes at once and
        // gives an empty string, not a failure.
        const std::size_t next = quoteLength(text.substr(quote));
        if (next == 0) {
            text.remove_prefix(quote);
            return value;
        }
        // The pair may mix quote characters of different lengths, so the first is kept with its
        // own bytes and both lengths are removed.
        value.append(text.substr(0, quote));
        text.remove_prefix(quote + next);
    }
    // The text ran out before a closing quote.
    return std::nullopt;
}

} // namespace

// The view is passed by value, so the caller's copy does not move. Whatever follows the literal is
// ignored.
std::optional<std::string> readQuotedLiteral(std::string_view text) {
    return takeQuotedLiteral(text);
}

std::optional<std::vector<std::string>> readQuotedLiteralArray(std::string_view text) {
    while (text.starts_with(' ')) {
        text.remove_prefix(1);
    }
    if (!text.starts_with("@(")) {
        return std::nullopt;
    }
    text.remove_prefix(2);
    std::vector<std::string> values;
    while (true) {
        // Blanks are skipped before a literal but not after one: @('A', 'B') is read, @('A' , 'B')
        // is not. An empty array or a trailing comma ends here too, as a literal must follow.
        std::optional<std::string> value = takeQuotedLiteral(text);
        if (!value) {
            return std::nullopt;
        }
        values.push_back(std::move(*value));
        if (text.starts_with(")")) {
            return values;
        }
        if (!text.starts_with(",")) {
            return std::nullopt;
        }
        text.remove_prefix(1);
    }
}

namespace {

// The search is exact, including letter case and spacing, but the marks may stand in any order and
// may overlap.
bool holdsEveryMark(std::string_view script, const QueryKind& kind) {
    for (const std::string_view mark : kind.marks) {
        if (script.find(mark) == std::string_view::npos) {
            return false;
        }
    }
    return true;
}

// The parts of a joined run: each `<anchor>'Name'] = @'` line, the script below it and the line
// `'@` that ends it, every script recognised as one machine-wide query.
Recognition recogniseJoined(std::string_view script, const QueryKind& kind) {
    // Both delimiters contain bare line feeds, so a part written with CR LF line ends is not taken
    // as one. The closing mark also needs a line feed after it, even behind the last script.
    constexpr std::string_view kOpening = "] = @'\n";
    constexpr std::string_view kClosing = "\n'@\n";
    RecognisedQuery query{&kind, {}, {}, {}};
    Recognition recognition;
    // Every path that stays in the loop must move `at` past the anchor just found, or the same one
    // would be found again without end.
    for (std::size_t at = script.find(kind.partAnchor); at != std::string_view::npos;
         at = script.find(kind.partAnchor, at)) {
        std::string_view rest = script.substr(at + kind.partAnchor.size());
        std::optional<std::string> member = takeQuotedLiteral(rest);
        if (!member || !rest.starts_with(kOpening)) {
            // The run's own use of the table, $joinedQueries[$joinedName], names no part.
            at += kind.partAnchor.size();
            continue;
        }
        rest.remove_prefix(kOpening.size());
        // The first closing line ends the script. The line feed before it belongs to the mark, so
        // the script is passed on without it.
        const std::size_t end = rest.find(kClosing);
        if (end == std::string_view::npos) {
            recognition.problem = "the script of " + *member + " in a " + std::string(kind.name) +
                                  " query is not closed";
            return recognition;
        }
        // The recursion ends because the nested text is always shorter than the script around it.
        // A nested joined run may be recognised, but is then turned down below along with device
        // queries, as JoinedPart has no room for instance IDs.
        const Recognition part = recogniseScript(rest.substr(0, end));
        if (!part.query || part.query->kind->perDevice() || part.query->kind->batch() ||
            part.query->kind->joined()) {
            recognition.problem = "the script of " + *member + " in a " + std::string(kind.name) +
                                  " query is no machine-wide query" +
                                  (part.query ? "" : " (" + part.problem + ")");
            return recognition;
        }
        query.parts.push_back({std::move(*member), part.query->kind});
        // `rest` is still a view into `script`, so the pointer difference is its offset there.
        // With `rest` at offset 40 and a script of 100 bytes, the search resumes at 40 + 100 + 4 =
        // 144. Jumping over the whole script keeps anchor text inside it from being read as
        // another part.
        at = static_cast<std::size_t>(rest.data() - script.data()) + end + kClosing.size();
    }
    if (query.parts.empty()) {
        recognition.problem = "a " + std::string(kind.name) + " query without scripts";
        return recognition;
    }
    // Set only once everything has been read, so a result with a problem never carries a
    // half-filled query.
    recognition.query = std::move(query);
    return recognition;
}

} // namespace

Recognition recogniseScript(std::string_view script) {
    // A joined run holds the marks of every script in it, so it is told apart first.
    for (const QueryKind& kind : table()) {
        if (kind.joined() && holdsEveryMark(script, kind)) {
            return recogniseJoined(script, kind);
        }
    }
    // All matches are collected instead of stopping at the first, so that an ambiguous script is
    // reported with the names of the kinds it fits.
    std::vector<const QueryKind*> matches;
    for (const QueryKind& kind : table()) {
        if (kind.joined()) {
            continue;
        }
        if (holdsEveryMark(script, kind)) {
            matches.push_back(&kind);
        }
    }
    Recognition recognition;
    if (matches.empty()) {
        recognition.problem = "the script matches no query of the table";
        return recognition;
    }
    if (matches.size() > 1) {
        recognition.problem = "the script matches several queries of the table:";
        for (const QueryKind* kind : matches) {
            recognition.problem.append(" ").append(kind->name);
        }
        return recognition;
    }
    const QueryKind& kind = *matches.front();
    RecognisedQuery query{&kind, {}, {}, {}};
    if (kind.batch()) {
        const std::size_t anchor = script.find(kind.listAnchor);
        // The test for npos must come before the sum: npos plus the 15 characters of "$instanceIds
        // = " would wrap round to offset 14 and read from an unrelated place.
        auto literals =
            anchor == std::string_view::npos
                ? std::nullopt
                : readQuotedLiteralArray(script.substr(anchor + kind.listAnchor.size()));
        if (!literals) {
            recognition.problem = std::string("no array of quoted instance IDs after \"") +
                                  std::string(kind.listAnchor) + "\" in a " +
                                  std::string(kind.name) + " query";
            return recognition;
        }
        // Duplicates are kept as the script lists them.
        query.instanceIds = std::move(*literals);
    }
    if (kind.perDevice()) {
        // Only the first occurrence of the anchor counts. The anchor stops before the quote, which
        // readQuotedLiteral has to see: -InstanceId 'A''B' gives the ID A'B.
        const std::size_t anchor = script.find(kind.idAnchor);
        const auto literal = anchor == std::string_view::npos
                                 ? std::nullopt
                                 : readQuotedLiteral(script.substr(anchor + kind.idAnchor.size()));
        if (!literal) {
            recognition.problem = std::string("no quoted instance ID after \"") +
                                  std::string(kind.idAnchor) + "\" in a " + std::string(kind.name) +
                                  " query";
            return recognition;
        }
        query.instanceId = *literal;
    }
    recognition.query = std::move(query);
    return recognition;
}

} // namespace quelbo::standin
