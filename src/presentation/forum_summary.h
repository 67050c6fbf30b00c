#pragma once

#include "knowledge/advice/assessment.h"
#include "model/records.h"
#include "platform/diagnostics.h"

#include <string>

namespace quelbo {

// The short text a user pastes into a forum post when asking for help with a bootloader
// configuration: a title line, the conclusion's first line ("结论: ...") and its limiting parts,
// then one line per part: the processor with its codename (and
// instruction sets when known), the board with its chipset, the memory (equal modules counted
// once), each disk and GPU with its verdict, each network adapter, audio device and monitor, and
// the firmware settings that must change. The texts are those the cards show (presenter.h),
// without device paths and EDID; categories the snapshot lacks are left out. It is drawn from
// the redacted snapshot (redactReport), so it holds no serial number, product ID or computer
// name; the judgements and the conclusion are the snapshot's assessment (redaction changes
// nothing they rest on). Choosing the reference GPU of the firmware settings may write a
// diagnostic line to the log. Lines end in "\n".
std::string forumSummary(const SystemSnapshot& snapshot, const Assessment& assessment,
                         DiagnosticLog& diagnostics);

} // namespace quelbo
