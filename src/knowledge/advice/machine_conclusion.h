#pragma once

// The answer for the whole PC: which macOS releases it can run as it is, which parts limit that
// range, what must be done before installing, which parts need a community driver, which will
// not work without standing in the way, and what could not be judged. Drawn from the part
// judgements (part_judgement.h) once per snapshot, as part of its assessment (assessment.h);
// nothing of it is stored in a snapshot.

#include "knowledge/judgement/part_judgement.h"
#include "model/json.h"
#include "model/records.h"

#include <optional>
#include <string>
#include <vector>

namespace quelbo {

enum class ConclusionVerdict {
    Runs,         // a range of releases exists
    NoGraphics,   // no graphics adapter macOS drives: no acceleration in any release
    Unsupported,  // the processor does not run macOS, or no release suits processor and GPU
    Undetermined, // a processor or graphics adapter could not be judged
};

// One line of the conclusion: the part it names (empty for none), the line itself with its why
// in one clause, and the part's own reason, shown when the user hovers the part.
struct ConclusionItem {
    std::string part;
    std::string text;
    std::string reason;

    bool operator==(const ConclusionItem&) const = default;
};

struct Conclusion {
    ConclusionVerdict verdict = ConclusionVerdict::Undetermined;
    std::optional<MacosRange> range;
    // The first line, in large type: "可以运行 macOS 12.1–26", "无法正常使用 macOS (没有图形加速)".
    std::string headline;
    std::vector<ConclusionItem> limits;
    std::vector<ConclusionItem> actions;
    std::vector<ConclusionItem> drivers;
    std::vector<ConclusionItem> notWorking;
    std::vector<ConclusionItem> unknowns;
};

// The conclusion of a snapshot from its parts' judgements (judgeParts of the same snapshot).
// Categories the snapshot lacks count as unknown where the answer needs them (processor,
// graphics) and are left out otherwise. Writes no diagnostic line: the firmware settings' own
// block says which adapter they refer to.
Conclusion concludeMachine(const SystemSnapshot& snapshot, const PartJudgements& parts);

// The sections' titles, in the order they are shown: "受限于", "安装前必须处理", "需要社区驱动",
// "无法使用但不影响安装", "无法判断".
struct ConclusionSection {
    const char* key; // "Limits", "Actions", "Drivers", "NotWorking", "Unknowns"
    const char* title;
    const std::vector<ConclusionItem>* items;
};
std::vector<ConclusionSection> conclusionSections(const Conclusion& conclusion);

// The JSON form a report carries under "Conclusion": "Verdict", "Headline", "Range" (null or
// "First", "Last", "LaterUnconfirmed") and one list per section of {"Part", "Text", "Reason"}.
Json conclusionJson(const Conclusion& conclusion);

} // namespace quelbo
