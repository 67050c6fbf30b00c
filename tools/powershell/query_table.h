#pragma once

// Recognition of the PowerShell scripts the probes send, for the stand-in `powershell` that
// answers them from a recorded machine. Plain C++: the stand-in links nothing of Quelbo.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quelbo::standin {

// One kind of query. A script is of this kind when it contains every mark. A per-device query
// names its device in the PowerShell single-quoted literal that follows `idAnchor`; a batch
// names its devices in the array of such literals, @('A', 'B'), that follows `listAnchor` and
// is answered with one JSON object keyed by them. A joined run holds whole machine-wide
// scripts, each as `<partAnchor>'Name'] = @'` followed by the script and a line `'@`, and is
// answered with one line per script, holding its name and the text it prints.
// The machine-wide queries have no anchor.
struct QueryKind {
    std::string_view name;
    std::vector<std::string_view> marks;
    std::string_view idAnchor;
    std::string_view listAnchor = {};
    std::string_view partAnchor = {};

    bool perDevice() const { return !idAnchor.empty(); }
    bool batch() const { return !listAnchor.empty(); }
    bool joined() const { return !partAnchor.empty(); }
};

// Every query the probes send, by the names the recorded machines' answer lists use.
std::span<const QueryKind> queryKinds();

// One script of a joined run: the name of its member in the answer, and its kind.
struct JoinedPart {
    std::string member;
    const QueryKind* kind = nullptr;
};

struct RecognisedQuery {
    const QueryKind* kind = nullptr;
    // The instance ID with the literal's quote doubling undone; empty for machine-wide queries.
    std::string instanceId;
    // A batch's instance IDs, in the order the script lists them.
    std::vector<std::string> instanceIds;
    // A joined run's scripts, in the order the script lists them.
    std::vector<JoinedPart> parts;
};

// The query a script is, or an explanation why it is none: no kind matches, several do (the
// table is then too loose for a changed script), a per-device script has no readable literal,
// or a part of a joined run is no machine-wide query of the table.
struct Recognition {
    std::optional<RecognisedQuery> query;
    std::string problem;
};

Recognition recogniseScript(std::string_view script);

// Reads the PowerShell single-quoted literal at the start of `text` (blanks before it are
// skipped): PowerShell takes ' and the typographic quotes U+2018 to U+201B alike, and two quote
// characters in a row inside the literal stand for the first of them. Nothing when `text` does
// not start with a literal or the literal is not closed.
std::optional<std::string> readQuotedLiteral(std::string_view text);

// Reads the PowerShell array of single-quoted literals, @('A', 'B'), at the start of `text`.
// Nothing when it is not such an array or holds no literal.
std::optional<std::vector<std::string>> readQuotedLiteralArray(std::string_view text);

} // namespace quelbo::standin
