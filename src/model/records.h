#pragma once

// The typed records a detection decodes into, and their JSON form. The same JSON form is what
// the probes return, what the preferences keep and what the report files hold, so the key
// texts and their order matter. Fields named by their JSON keys; a field without a decoding
// default is optional (absent = JSON null), one with a default always holds a value.

#include "model/json.h"

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quelbo {

// A JSON value of the wrong type; the message names the key. Fails the whole decoding.
class DecodeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

using OptText = std::optional<std::string>;
using OptInt = std::optional<std::int64_t>;

// Entries keyed by device or monitor name, kept in insertion order.
template <typename T> class KeyedMap {
public:
    using Entry = std::pair<std::string, T>;

    void insert(std::string key, T value) {
        entries_.emplace_back(std::move(key), std::move(value));
    }
    const T* find(std::string_view key) const {
        for (const auto& entry : entries_) {
            if (entry.first == key) {
                return &entry.second;
            }
        }
        return nullptr;
    }
    bool contains(std::string_view key) const { return find(key) != nullptr; }
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }
    const std::vector<Entry>& entries() const { return entries_; }

    bool operator==(const KeyedMap&) const = default;

private:
    std::vector<Entry> entries_;
};

struct CpuInfo {
    OptText manufacturer;
    OptText name;
    OptInt numberOfCores;
    OptInt numberOfEnabledCore;
    OptInt numberOfLogicalProcessors;
    OptText processorId;
    OptInt threadCount;
    OptInt family;
    OptText description;
    OptText caption;
    OptInt architecture;
    OptText deviceId;
    OptInt processorType;
    OptText socketDesignation;
    OptInt maxClockSpeed;
    bool virtualizationFirmwareEnabled = false;
    OptText codename;
    OptText simdFeatures;

    static CpuInfo fromJson(const Json& json);
    Json toJson() const;
    bool operator==(const CpuInfo&) const = default;
};

using CpuList = std::vector<CpuInfo>;

struct MotherboardInfo {
    std::string manufacturer;
    std::string model;
    std::string name;
    std::string product;
    std::string serialNumber;
    std::string tag;
    std::string version;
    std::string chipset;
    std::string platform;

    static MotherboardInfo fromJson(const Json& json);
    Json toJson() const;
    bool operator==(const MotherboardInfo&) const = default;
};

struct BiosInfo {
    std::string name;
    std::string version;
    std::string manufacturer;

    static BiosInfo fromJson(const Json& json);
    Json toJson() const;
    bool operator==(const BiosInfo&) const = default;
};

struct ComputerSystemInfo {
    std::string manufacturer;
    std::string model;
    std::string name;
    OptInt numberOfProcessors;
    OptInt totalPhysicalMemory;
    OptInt pcSystemType;
    OptInt currentTimeZone;

    static ComputerSystemInfo fromJson(const Json& json);
    Json toJson() const;
    bool operator==(const ComputerSystemInfo&) const = default;
};

struct OperatingSystemInfo {
    OptText caption;
    OptText csName;
    OptText osArchitecture;
    OptText buildNumber;
    OptText serialNumber;

    static OperatingSystemInfo fromJson(const Json& json);
    Json toJson() const;
    bool operator==(const OperatingSystemInfo&) const = default;
};

struct MemoryModule {
    OptText bankLabel;
    OptInt capacity;
    OptInt configuredClockSpeed;
    OptText deviceLocator;
    OptText manufacturer;
    OptInt memoryType;
    OptText partNumber;
    OptText serialNumber;
    OptInt smbiosMemoryType;
    OptInt speed;

    static MemoryModule fromJson(const Json& json);
    Json toJson() const;
    bool operator==(const MemoryModule&) const = default;
};

using MemoryList = std::vector<MemoryModule>;

struct DiskInfo {
    OptText model;
    OptText busType;
    OptText mediaType;
    OptInt size;
    OptText uniqueId;
    OptText healthStatus;
    OptText friendlyName;
    OptText manufacturer;
    OptText serialNumber;
    OptInt physicalSectorSize;
    OptInt logicalSectorSize;

    static DiskInfo fromJson(const Json& json);
    Json toJson() const;
    bool operator==(const DiskInfo&) const = default;
};

using DiskList = std::vector<DiskInfo>;

// A storage controller ("DiskController") or a USB controller ("USB"): same fields, same JSON.
struct StorageController {
    OptText busType;
    OptText deviceId;
    OptText subsystemId;
    OptText acpiPath;
    OptText pciPath;

    static StorageController fromJson(const Json& json);
    Json toJson() const;
    bool operator==(const StorageController&) const = default;
};

struct UsbDevice : StorageController {
    static UsbDevice fromJson(const Json& json);
    bool operator==(const UsbDevice&) const = default;
};

struct BluetoothDevice {
    OptText busType;
    OptText deviceId;
    OptText deviceDesc;
    OptText acpiPath;
    OptText pciPath;

    static BluetoothDevice fromJson(const Json& json);
    Json toJson() const;
    bool operator==(const BluetoothDevice&) const = default;
};

struct AudioDevice {
    OptText busType;
    OptText deviceId;
    OptText subsystemId;
    OptText audioEndpoints;
    OptText acpiPath;
    OptText pciPath;

    static AudioDevice fromJson(const Json& json);
    Json toJson() const;
    bool operator==(const AudioDevice&) const = default;
};

struct NetworkDevice {
    OptText busType;
    OptText deviceId;
    OptText subsystemId;
    OptText acpiPath;
    OptText pciPath;
    OptText subClass;
    OptText macAddress;

    static NetworkDevice fromJson(const Json& json);
    Json toJson() const;
    bool operator==(const NetworkDevice&) const = default;
};

struct GpuDevice {
    OptText deviceId;
    OptText subsystemId;
    OptText manufacturer;
    OptText codename;
    OptText deviceType;
    OptText acpiPath;
    OptText pciPath;
    OptText barType;
    OptText above4GDecode;

    static GpuDevice fromJson(const Json& json);
    Json toJson() const;
    bool operator==(const GpuDevice&) const = default;
};

// Read under "EDID" but written under "OriginEDID": the probe delivers the raw text under the
// first key, the cache and the reports show it under the second, so a snapshot read back from
// the cache has no raw text (the decoded "StrEDID" survives).
struct EdidInfo {
    OptText hardwareId;
    OptText edid;
    OptText friendlyName;
    OptText strEdid;

    static EdidInfo fromJson(const Json& json);
    Json toJson() const;
    bool operator==(const EdidInfo&) const = default;
};

struct MonitorInfo {
    OptText size;
    OptText connectorType;
    OptText resolution;
    OptText currentRefreshRate;
    OptText hardwareId;
    OptText connectedGpu;
    std::optional<EdidInfo> edid;

    static MonitorInfo fromJson(const Json& json);
    Json toJson() const;
    bool operator==(const MonitorInfo&) const = default;
};

struct PnpDevice {
    std::string classGuid;
    std::string name = "Unknown";
    std::string pnpClass = "Unknown";
    std::string pnpDeviceId;
    std::string hardwareId;
    std::string service;
    std::string description;
    std::int64_t configManagerErrorCode = -1;
    std::string acpiPath;
    std::string pciPath;
    std::string parentDeviceId;

    static PnpDevice fromJson(const Json& json);
    Json toJson() const;
    bool operator==(const PnpDevice&) const = default;
};

using StorageControllerList = KeyedMap<StorageController>;
using UsbList = KeyedMap<UsbDevice>;
using BluetoothList = KeyedMap<BluetoothDevice>;
using AudioList = KeyedMap<AudioDevice>;
using NetworkList = KeyedMap<NetworkDevice>;
using GpuList = KeyedMap<GpuDevice>;
using MonitorList = KeyedMap<MonitorInfo>;

// One value per category kept in a snapshot; an absent field is a category that was not asked
// for or whose query failed.
struct SystemSnapshot {
    std::optional<CpuList> cpu;
    std::optional<MotherboardInfo> motherboard;
    std::optional<MonitorList> monitor;
    std::optional<MemoryList> memory;
    std::optional<DiskList> disk;
    std::optional<StorageControllerList> diskController;
    std::optional<GpuList> gpu;
    std::optional<NetworkList> network;
    std::optional<AudioList> audio;
    std::optional<BluetoothList> bluetooth;
    std::optional<UsbList> usb;
    std::optional<OperatingSystemInfo> operatingSystem;
    std::optional<ComputerSystemInfo> system;
    std::optional<BiosInfo> bios;
    std::optional<bool> ahci;
    std::optional<bool> secureBoot;
    std::optional<bool> csm;
    std::optional<PnpDevice> hpet;

    // From a detection result map or a cache entry. "operationTimes" must be null or an object
    // of integers and is dropped, as are the categories a snapshot has no place for.
    static SystemSnapshot fromJson(const Json& json);
    // Exactly the 18 category keys in their fixed order, null for each absent field.
    Json toJson() const;
    bool operator==(const SystemSnapshot&) const = default;
};

// The compact text kept in the preferences: no white space between tokens.
std::string toCompactJson(const Json& json);

// The report file text: two blanks per level, {} and [] for empty containers, characters
// outside ASCII as they are, no line break after the last brace.
std::string toReportJson(const Json& json);

} // namespace quelbo
