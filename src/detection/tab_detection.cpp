#include "detection/tab_detection.h"

#include <chrono>

namespace quelbo {

void TabSession::setSnapshot(std::shared_ptr<const SystemSnapshot> snapshot) {
    snapshot_ = std::move(snapshot);
    changed();
}

void TabSession::clearStatusLines() {
    statusLines_.clear();
    changed();
}

void TabSession::appendStatusLine(std::string text) {
    statusLines_.push_back(std::move(text));
    changed();
}

QCoro::Task<void> runTabDetection(std::shared_ptr<TabSession> session, HardwareInfoService& service,
                                  SnapshotKeeper& keeper) {
    const std::string key = session->snapshotKey();
    co_await service.detect(session->profile());
    // Waits for the other tab's detection too, so the tab that finishes first shows its cards
    // only when both have ended.
    // Awaited apart from the if: GCC 12 miscompiles a co_await in an if condition.
    const bool anyCached = co_await service.awaitPending();
    if (anyCached) {
        auto snapshot = service.cachedSnapshot(key);
        session->setSnapshot(snapshot);
        if (snapshot) {
            keeper.storeSnapshot(key, *snapshot, service.deviceMaps(key));
            keeper.startReport(key, snapshot);
        }
    }
}

QCoro::Task<void> redetect(std::shared_ptr<TabSession> session, HardwareInfoService& service,
                           SnapshotKeeper& keeper) {
    const std::string key = session->snapshotKey();
    session->setSnapshot(nullptr);
    session->clearStatusLines();
    keeper.removeStoredSnapshot(key);
    service.forget(key);

    const auto started = service.clock().now();
    co_await runTabDetection(session, service, keeper);
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::microseconds>(service.clock().now() - started);
    service.diagnostics().write(
        key + "查询硬件信息耗时: " + std::to_string(elapsed.count() / 1000) + " ms");
}

} // namespace quelbo
