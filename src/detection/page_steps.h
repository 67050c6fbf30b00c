#pragma once

#include "detection/hardware_info_service.h"
#include "detection/tab_detection.h"
#include "platform/preferences_store.h"

#include <QCoroTask>

#include <memory>

namespace quelbo {

// The steps a page starts without waiting for them.

// redetect for a caller that does not wait: a failed detection (already reported on the
// status feed) is written as a diagnostic line to the service's log and leaves the page waiting.
QCoro::Task<void> redetectReportingErrors(std::shared_ptr<TabSession> session,
                                          HardwareInfoService& service, SnapshotKeeper& keeper);

// The first step of a new page: shows the snapshot stored under the page's key, or, when there
// is none (or it cannot be read), runs redetect. Completes once the page shows the stored
// snapshot or that detection has ended; never fails. Pages start it without waiting.
QCoro::Task<void> restoreOrDetect(std::shared_ptr<TabSession> session, HardwareInfoService& service,
                                  SnapshotKeeper& keeper, const PreferencesStore& store);

} // namespace quelbo
