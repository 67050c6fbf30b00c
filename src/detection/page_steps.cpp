#include "detection/page_steps.h"

#include "detection/stored_snapshots.h"

#include <exception>

namespace quelbo {

QCoro::Task<void> redetectReportingErrors(std::shared_ptr<TabSession> session,
                                          HardwareInfoService& service, SnapshotKeeper& keeper) {
    try {
        co_await redetect(std::move(session), service, keeper);
    } catch (const std::exception& e) {
        service.diagnostics().write("硬件检测失败: ", e.what());
    } catch (...) {
        service.diagnostics().write("硬件检测失败: ", "未知错误");
    }
}

QCoro::Task<void> restoreOrDetect(std::shared_ptr<TabSession> session, HardwareInfoService& service,
                                  SnapshotKeeper& keeper, const PreferencesStore& store) {
    std::shared_ptr<const SystemSnapshot> stored;
    try {
        stored = loadStoredSnapshot(store, session->snapshotKey());
    } catch (const std::exception& e) {
        // An entry this program cannot read (written by another version, or damaged) would
        // otherwise leave the page with neither a snapshot nor a detection; detecting afresh
        // also replaces the entry.
        service.diagnostics().write("读取缓存的硬件信息失败: ", e.what());
    }
    if (stored) {
        service.restoreDeviceMaps(session->snapshotKey(),
                                  loadStoredDeviceMaps(store, session->snapshotKey()));
    }
    session->setSnapshot(stored);
    if (!stored) {
        co_await redetectReportingErrors(session, service, keeper);
    }
}

} // namespace quelbo
