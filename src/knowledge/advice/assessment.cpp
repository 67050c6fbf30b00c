#include "knowledge/advice/assessment.h"

namespace quelbo {

Assessment assessSnapshot(const SystemSnapshot& snapshot, const Json& deviceMaps) {
    Assessment assessment;
    assessment.parts = judgeParts(snapshot);
    assessment.conclusion = concludeMachine(snapshot, assessment.parts);
    assessment.plan =
        planConfiguration(snapshot, assessment.parts, assessment.conclusion, deviceMaps);
    return assessment;
}

} // namespace quelbo
