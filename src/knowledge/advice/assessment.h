#pragma once

// Everything Quelbo concludes about one snapshot: the judgement of every part, the whole-machine
// conclusion and the configuration plan. Computed once when a snapshot is at hand (detected, or
// restored from the preferences store) and handed to every view: the cards, the text report,
// the forum summary, the report JSON and the config.plist fragment. No view judges a part,
// concludes or plans itself, so that all of them show the same answer.

#include "knowledge/advice/config_plan.h"
#include "knowledge/advice/machine_conclusion.h"
#include "knowledge/judgement/part_judgement.h"
#include "model/json.h"
#include "model/records.h"

namespace quelbo {

struct Assessment {
    PartJudgements parts;
    Conclusion conclusion;
    ConfigPlan plan;
};

// The assessment of a snapshot. `deviceMaps` as planConfiguration takes them (the input devices
// of the detection). A pure function of its arguments and constant tables; never fails.
Assessment assessSnapshot(const SystemSnapshot& snapshot, const Json& deviceMaps = Json());

} // namespace quelbo
