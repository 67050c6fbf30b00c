#include "detection/hardware_info_service.h"

#include "model/text.h"

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <stdexcept>

namespace quelbo {

// Only a reference to systemClock_ is passed on, before that member is constructed, so the
// constructor receiving it may bind the clock but must not read it.
HardwareInfoService::HardwareInfoService(CategoryOperations operations, DiagnosticLog& diagnostics)
    : HardwareInfoService(std::move(operations), diagnostics, systemClock_) {}

HardwareInfoService::HardwareInfoService(CategoryOperations operations, DiagnosticLog& diagnostics,
                                         Clock& clock)
    : clock_(clock), diagnostics_(diagnostics), operations_(std::move(operations)) {}

HardwareInfoService::KeyState* HardwareInfoService::findKey(std::string_view snapshotKey) {
    const auto it = keys_.find(snapshotKey);
    return it == keys_.end() ? nullptr : &it->second;
}

const HardwareInfoService::KeyState*
HardwareInfoService::findKey(std::string_view snapshotKey) const {
    const auto it = keys_.find(snapshotKey);
    return it == keys_.end() ? nullptr : &it->second;
}

QCoro::Task<void> HardwareInfoService::detect(DetectionProfile profile) {
    publishStatus("初始化硬件信息");
    std::vector<InfoCategory> categories = std::move(profile.categories);
    const std::string snapshotKey = std::move(profile.snapshotKey);
    if (const KeyState* state = findKey(snapshotKey);
        state && state->pending && !state->pending->isCompleted()) {
        publishStatus("硬件信息正在查询中...");
        co_return;
    }
    if (std::find(categories.begin(), categories.end(), InfoCategory::ALL) != categories.end()) {
        categories = expandCategories(categories);
        publishStatus("需要获取所有硬件信息，更新所需信息列表");
    }
    // The categories asked for their device maps alone, where the profile does not ask for them
    // anyway.
    std::vector<std::string> mapsOnly;
    for (const InfoCategory category : profile.mapsOnly) {
        if (std::find(categories.begin(), categories.end(), category) == categories.end()) {
            categories.push_back(category);
            mapsOnly.emplace_back(categoryKey(category));
        }
    }

    auto marker = std::make_shared<CompletionMarker>();
    KeyState& state = keys_[snapshotKey];
    state.pending = marker;
    state.context = operations_.createContext
                        ? operations_.createContext(profile.overview, diagnostics_)
                        : std::make_shared<DetectionContext>(profile.overview, diagnostics_);

    std::exception_ptr failure;
    try {
        publishStatus("开始查询硬件信息");
        Json results = co_await queryAll(state.context, std::move(categories));
        Json mapsOnlyResults = Json::object();
        for (const std::string& key : mapsOnly) {
            if (const auto found = results.find(key); found != results.end()) {
                mapsOnlyResults[key] = std::move(*found);
                results.erase(key);
            }
            results["operationTimes"].erase(key);
        }
        state.snapshot = std::make_shared<const SystemSnapshot>(SystemSnapshot::fromJson(results));
        state.operationTimes = results.at("operationTimes");
        results.update(mapsOnlyResults);
        Json deviceMaps = Json::object();
        for (const auto category : {InfoCategory::Biometric, InfoCategory::System,
                                    InfoCategory::Input, InfoCategory::SDCard}) {
            const std::string key(categoryKey(category));
            if (const auto found = results.find(key); found != results.end()) {
                deviceMaps[key] = *found;
            }
        }
        state.deviceMaps = std::move(deviceMaps);
        publishStatus("硬件信息查询完成,已缓存");
    } catch (...) {
        failure = std::current_exception();
    }

    if (failure) {
        marker->fail(failure);
        publishStatus("获取硬件信息失败: " + errorText(failure));
    }
    marker->complete();
    if (state.pending == marker) {
        state.pending.reset();
    }
    state.context.reset();
    publishStatus("硬件信息初始化完成，清理资源");
    if (failure) {
        std::rethrow_exception(failure);
    }
}

QCoro::Task<Json> HardwareInfoService::queryAll(std::shared_ptr<DetectionContext> context,
                                                std::vector<InfoCategory> categories) {
    Json results = Json::object();
    Json timings = Json::object();

    publishStatus("开始查询PnP设备信息");
    if (operations_.enumeratePnp) {
        co_await operations_.enumeratePnp(*context);
    }
    publishStatus("PnP设备信息获取完成");
    if (operations_.startSharedQueries) {
        operations_.startSharedQueries(*context, categories);
    }

    // Every category starts before any is awaited: a detection lasts about as long as its
    // slowest category, not their sum.
    std::vector<QCoro::Task<void>> running;
    // The started tasks hold references to results and timings, which live in this coroutine. All
    // of them must therefore be awaited before it returns.
    running.reserve(categories.size());
    for (const auto category : categories) {
        running.push_back(queryCategory(category, context, results, timings));
    }
    // The order of waiting does not matter, since the tasks are already running. A failed category
    // ends its task normally, so it does not cut this loop short.
    for (auto& task : running) {
        co_await task;
    }

    results["operationTimes"] = std::move(timings);
    publishStatus("所有硬件信息处理完成");
    co_return results;
}

QCoro::Task<void> HardwareInfoService::queryCategory(InfoCategory category,
                                                     std::shared_ptr<DetectionContext> context,
                                                     Json& results, Json& timings) {
    const std::string key(categoryKey(category));
    const auto started = clock_.now();
    Json value;
    std::exception_ptr failure;
    try {
        const auto index = categoryIndex(category);
        if (category != InfoCategory::ALL && index < kCategoryCount) {
            const CategoryOperation& operation = operations_.byIndex[index];
            // An empty operation takes the same path as a failing one: a status text, and no entry
            // in results or timings.
            if (!operation) {
                throw std::runtime_error("暂不支持此类信息的查询");
            }
            value = co_await operation(*context);
            // A value its record cannot read (a text where a number belongs, say) would fail
            // the decoding of the whole snapshot and lose every other category with it; it
            // fails its own category here instead. Throws DecodeError naming the key.
            (void)SystemSnapshot::fromJson(Json{{key, value}});
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        publishStatus(key + "信息查询失败: " + errorText(failure));
        co_return;
    }
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::microseconds>(clock_.now() - started);
    // Integer division drops the fraction: 1999 microseconds are stored as 1 millisecond, 999 as
    // 0. The span includes the time this coroutine was suspended while other categories ran.
    timings[key] = elapsed.count() / 1000;
    results[key] = std::move(value);
    publishStatus(key + "信息查询已完成");
}

QCoro::Task<bool> HardwareInfoService::awaitPending() {
    // The markers are copied first because keys_ and the pending pointers can change while this
    // coroutine is suspended. Detections started after this loop are not waited for.
    std::vector<std::shared_ptr<CompletionMarker>> markers;
    for (const auto& entry : keys_) {
        if (entry.second.pending) {
            markers.push_back(entry.second.pending);
        }
    }
    for (auto& marker : markers) {
        // The first marker that failed rethrows here, which leaves the later ones unawaited and
        // skips the check for a snapshot.
        co_await marker->wait(marker);
    }
    co_return std::any_of(keys_.begin(), keys_.end(),
                          [](const auto& entry) { return entry.second.snapshot != nullptr; });
}

std::shared_ptr<const SystemSnapshot>
HardwareInfoService::cachedSnapshot(std::string_view snapshotKey) const {
    const KeyState* state = findKey(snapshotKey);
    return state ? state->snapshot : nullptr;
}

Json HardwareInfoService::deviceMaps(std::string_view snapshotKey) const {
    const KeyState* state = findKey(snapshotKey);
    return state && state->deviceMaps ? *state->deviceMaps : Json::object();
}

void HardwareInfoService::restoreDeviceMaps(std::string_view snapshotKey, Json deviceMaps) {
    KeyState& state = keys_[std::string(snapshotKey)];
    if (!state.pending) {
        state.deviceMaps = std::move(deviceMaps);
    }
}

Json HardwareInfoService::operationTimes(std::string_view snapshotKey) const {
    const KeyState* state = findKey(snapshotKey);
    return state && state->operationTimes ? *state->operationTimes : Json::object();
}

void HardwareInfoService::forget(std::string_view snapshotKey) {
    KeyState* state = findKey(snapshotKey);
    if (state == nullptr) {
        return;
    }
    state->snapshot.reset();
    state->deviceMaps.reset();
    // The running detection still needs its context, so that stays untouched. When it succeeds it
    // stores a new snapshot under the key in spite of this call.
    if (state->pending) {
        return;
    }
    if (state->context) {
        state->context->releaseInventory();
    }
}

void HardwareInfoService::publishStatus(const std::string& text) {
    if (QCoreApplication::instance() == nullptr) {
        // Without the application's event loop nothing can deliver the text any more.
        diagnostics_.write("StreamController 已关闭，无法发送消息: ", text);
        return;
    }
    // A throwing feed must not break off detect, which publishes texts while its key is still
    // pending; the clean-up after such a text would be skipped.
    try {
        feed_.publish(text);
    } catch (const std::exception& e) {
        diagnostics_.write("发送广播消息失败: ", text + ", 错误信息: " + e.what());
    }
}

} // namespace quelbo
