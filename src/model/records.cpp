#include "model/records.h"

namespace quelbo {

namespace {

[[noreturn]] void wrongType(std::string_view key, const char* expected, const Json& value) {
    throw DecodeError("\"" + std::string(key) + "\": expected " + expected + ", got " +
                      value.type_name());
}

// The value under key, or nullptr when it is missing or null (both mean "use the default").
const Json* valueOf(const Json& object, std::string_view key) {
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) {
        return nullptr;
    }
    return &*it;
}

void requireObject(const Json& json, std::string_view what) {
    if (!json.is_object()) {
        wrongType(what, "an object", json);
    }
}

OptText text(const Json& object, std::string_view key) {
    const Json* value = valueOf(object, key);
    if (!value) {
        return std::nullopt;
    }
    if (!value->is_string()) {
        wrongType(key, "a string", *value);
    }
    return value->get<std::string>();
}

std::string text(const Json& object, std::string_view key, std::string_view fallback) {
    auto value = text(object, key);
    return value ? std::move(*value) : std::string(fallback);
}

OptInt integer(const Json& object, std::string_view key) {
    const Json* value = valueOf(object, key);
    if (!value) {
        return std::nullopt;
    }
    if (value->is_number_integer() && !value->is_number_unsigned()) {
        return value->get<std::int64_t>();
    }
    if (value->is_number_unsigned()) {
        const auto unsignedValue = value->get<std::uint64_t>();
        if (unsignedValue > static_cast<std::uint64_t>(INT64_MAX)) {
            throw DecodeError("\"" + std::string(key) + "\": integer out of range");
        }
        return static_cast<std::int64_t>(unsignedValue);
    }
    wrongType(key, "an integer", *value);
}

std::int64_t integer(const Json& object, std::string_view key, std::int64_t fallback) {
    return integer(object, key).value_or(fallback);
}

std::optional<bool> boolean(const Json& object, std::string_view key) {
    const Json* value = valueOf(object, key);
    if (!value) {
        return std::nullopt;
    }
    if (!value->is_boolean()) {
        wrongType(key, "true or false", *value);
    }
    return value->get<bool>();
}

const Json* object(const Json& parent, std::string_view key) {
    const Json* value = valueOf(parent, key);
    if (value && !value->is_object()) {
        wrongType(key, "an object", *value);
    }
    return value;
}

template <typename Record>
std::optional<std::vector<Record>> list(const Json& parent, std::string_view key) {
    const Json* value = valueOf(parent, key);
    if (!value) {
        return std::nullopt;
    }
    if (!value->is_array()) {
        wrongType(key, "an array", *value);
    }
    std::vector<Record> records;
    records.reserve(value->size());
    for (const auto& element : *value) {
        requireObject(element, key);
        records.push_back(Record::fromJson(element));
    }
    return records;
}

template <typename Record>
std::optional<KeyedMap<Record>> keyedMap(const Json& parent, std::string_view key) {
    const Json* value = object(parent, key);
    if (!value) {
        return std::nullopt;
    }
    KeyedMap<Record> map;
    for (const auto& [name, element] : value->items()) {
        requireObject(element, name);
        map.insert(name, Record::fromJson(element));
    }
    return map;
}

template <typename Record> std::optional<Record> record(const Json& parent, std::string_view key) {
    const Json* value = object(parent, key);
    if (!value) {
        return std::nullopt;
    }
    return Record::fromJson(*value);
}

template <typename T> Json orNull(const std::optional<T>& value) {
    return value ? Json(*value) : Json(nullptr);
}

template <typename Record> Json listJson(const std::vector<Record>& records) {
    Json array = Json::array();
    for (const auto& r : records) {
        array.push_back(r.toJson());
    }
    return array;
}

template <typename Record> Json mapJson(const KeyedMap<Record>& map) {
    Json result = Json::object();
    for (const auto& [key, value] : map) {
        result[key] = value.toJson();
    }
    return result;
}

template <typename T, typename Encode>
Json optionalJson(const std::optional<T>& value, Encode encode) {
    return value ? encode(*value) : Json(nullptr);
}

} // namespace

CpuInfo CpuInfo::fromJson(const Json& j) {
    requireObject(j, "CPU");
    CpuInfo c;
    c.manufacturer = text(j, "Manufacturer");
    c.name = text(j, "Name");
    c.numberOfCores = integer(j, "NumberOfCores");
    c.numberOfEnabledCore = integer(j, "NumberOfEnabledCore");
    c.numberOfLogicalProcessors = integer(j, "NumberOfLogicalProcessors");
    c.processorId = text(j, "ProcessorId");
    c.threadCount = integer(j, "ThreadCount");
    c.family = integer(j, "Family");
    c.description = text(j, "Description");
    c.caption = text(j, "Caption");
    c.architecture = integer(j, "Architecture");
    c.deviceId = text(j, "DeviceID");
    c.processorType = integer(j, "ProcessorType");
    c.socketDesignation = text(j, "SocketDesignation");
    c.maxClockSpeed = integer(j, "MaxClockSpeed");
    c.virtualizationFirmwareEnabled = boolean(j, "VirtualizationFirmwareEnabled").value_or(false);
    c.codename = text(j, "Codename");
    c.simdFeatures = text(j, "SIMD Features");
    return c;
}

Json CpuInfo::toJson() const {
    Json j = Json::object();
    j["Manufacturer"] = orNull(manufacturer);
    j["Name"] = orNull(name);
    j["NumberOfCores"] = orNull(numberOfCores);
    j["NumberOfEnabledCore"] = orNull(numberOfEnabledCore);
    j["NumberOfLogicalProcessors"] = orNull(numberOfLogicalProcessors);
    j["ProcessorId"] = orNull(processorId);
    j["ThreadCount"] = orNull(threadCount);
    j["Family"] = orNull(family);
    j["Description"] = orNull(description);
    j["Caption"] = orNull(caption);
    j["Architecture"] = orNull(architecture);
    j["DeviceID"] = orNull(deviceId);
    j["ProcessorType"] = orNull(processorType);
    j["SocketDesignation"] = orNull(socketDesignation);
    j["MaxClockSpeed"] = orNull(maxClockSpeed);
    j["VirtualizationFirmwareEnabled"] = virtualizationFirmwareEnabled;
    j["Codename"] = orNull(codename);
    j["SIMD Features"] = orNull(simdFeatures);
    return j;
}

MotherboardInfo MotherboardInfo::fromJson(const Json& j) {
    requireObject(j, "Motherboard");
    MotherboardInfo m;
    m.manufacturer = text(j, "Manufacturer", "");
    m.model = text(j, "Model", "");
    m.name = text(j, "Name", "");
    m.product = text(j, "Product", "");
    m.serialNumber = text(j, "SerialNumber", "");
    m.tag = text(j, "Tag", "");
    m.version = text(j, "Version", "");
    m.chipset = text(j, "Chipset", "");
    m.platform = text(j, "Platform", "");
    return m;
}

Json MotherboardInfo::toJson() const {
    Json j = Json::object();
    j["Manufacturer"] = manufacturer;
    j["Model"] = model;
    j["Name"] = name;
    j["Product"] = product;
    j["SerialNumber"] = serialNumber;
    j["Tag"] = tag;
    j["Version"] = version;
    j["Chipset"] = chipset;
    j["Platform"] = platform;
    return j;
}

BiosInfo BiosInfo::fromJson(const Json& j) {
    requireObject(j, "BIOS");
    BiosInfo b;
    b.name = text(j, "Name", "");
    b.version = text(j, "Version", "");
    b.manufacturer = text(j, "Manufacturer", "");
    return b;
}

Json BiosInfo::toJson() const {
    Json j = Json::object();
    j["Name"] = name;
    j["Version"] = version;
    j["Manufacturer"] = manufacturer;
    return j;
}

ComputerSystemInfo ComputerSystemInfo::fromJson(const Json& j) {
    requireObject(j, "System");
    ComputerSystemInfo s;
    s.manufacturer = text(j, "Manufacturer", "");
    s.model = text(j, "Model", "");
    s.name = text(j, "Name", "");
    s.numberOfProcessors = integer(j, "NumberOfProcessors");
    s.totalPhysicalMemory = integer(j, "TotalPhysicalMemory");
    s.pcSystemType = integer(j, "PCSystemType");
    s.currentTimeZone = integer(j, "CurrentTimeZone");
    return s;
}

Json ComputerSystemInfo::toJson() const {
    Json j = Json::object();
    j["Manufacturer"] = manufacturer;
    j["Model"] = model;
    j["Name"] = name;
    j["NumberOfProcessors"] = orNull(numberOfProcessors);
    j["TotalPhysicalMemory"] = orNull(totalPhysicalMemory);
    j["PCSystemType"] = orNull(pcSystemType);
    j["CurrentTimeZone"] = orNull(currentTimeZone);
    return j;
}

OperatingSystemInfo OperatingSystemInfo::fromJson(const Json& j) {
    requireObject(j, "OperatingSystem");
    OperatingSystemInfo o;
    o.caption = text(j, "Caption");
    o.csName = text(j, "CSName");
    o.osArchitecture = text(j, "OSArchitecture");
    o.buildNumber = text(j, "BuildNumber");
    o.serialNumber = text(j, "SerialNumber");
    return o;
}

Json OperatingSystemInfo::toJson() const {
    Json j = Json::object();
    j["Caption"] = orNull(caption);
    j["CSName"] = orNull(csName);
    j["OSArchitecture"] = orNull(osArchitecture);
    j["BuildNumber"] = orNull(buildNumber);
    j["SerialNumber"] = orNull(serialNumber);
    return j;
}

MemoryModule MemoryModule::fromJson(const Json& j) {
    requireObject(j, "Memory");
    MemoryModule m;
    m.bankLabel = text(j, "BankLabel");
    m.capacity = integer(j, "Capacity");
    m.configuredClockSpeed = integer(j, "ConfiguredClockSpeed");
    m.deviceLocator = text(j, "DeviceLocator");
    m.manufacturer = text(j, "Manufacturer");
    m.memoryType = integer(j, "MemoryType");
    m.partNumber = text(j, "PartNumber");
    m.serialNumber = text(j, "SerialNumber");
    m.smbiosMemoryType = integer(j, "SMBIOSMemoryType");
    m.speed = integer(j, "Speed");
    return m;
}

Json MemoryModule::toJson() const {
    Json j = Json::object();
    j["BankLabel"] = orNull(bankLabel);
    j["Capacity"] = orNull(capacity);
    j["ConfiguredClockSpeed"] = orNull(configuredClockSpeed);
    j["DeviceLocator"] = orNull(deviceLocator);
    j["Manufacturer"] = orNull(manufacturer);
    j["MemoryType"] = orNull(memoryType);
    j["PartNumber"] = orNull(partNumber);
    j["SerialNumber"] = orNull(serialNumber);
    j["SMBIOSMemoryType"] = orNull(smbiosMemoryType);
    j["Speed"] = orNull(speed);
    return j;
}

DiskInfo DiskInfo::fromJson(const Json& j) {
    requireObject(j, "Disk");
    DiskInfo d;
    d.model = text(j, "Model");
    d.busType = text(j, "BusType");
    d.mediaType = text(j, "MediaType");
    d.size = integer(j, "Size");
    d.uniqueId = text(j, "UniqueId");
    d.healthStatus = text(j, "HealthStatus");
    d.friendlyName = text(j, "FriendlyName");
    d.manufacturer = text(j, "Manufacturer");
    d.serialNumber = text(j, "SerialNumber");
    d.physicalSectorSize = integer(j, "PhysicalSectorSize");
    d.logicalSectorSize = integer(j, "LogicalSectorSize");
    return d;
}

Json DiskInfo::toJson() const {
    Json j = Json::object();
    j["Model"] = orNull(model);
    j["BusType"] = orNull(busType);
    j["MediaType"] = orNull(mediaType);
    j["Size"] = orNull(size);
    j["UniqueId"] = orNull(uniqueId);
    j["HealthStatus"] = orNull(healthStatus);
    j["FriendlyName"] = orNull(friendlyName);
    j["Manufacturer"] = orNull(manufacturer);
    j["SerialNumber"] = orNull(serialNumber);
    j["PhysicalSectorSize"] = orNull(physicalSectorSize);
    j["LogicalSectorSize"] = orNull(logicalSectorSize);
    return j;
}

StorageController StorageController::fromJson(const Json& j) {
    requireObject(j, "DiskController");
    StorageController s;
    s.busType = text(j, "Bus Type");
    s.deviceId = text(j, "Device ID");
    s.subsystemId = text(j, "Subsystem ID");
    s.acpiPath = text(j, "ACPI Path");
    s.pciPath = text(j, "PCI Path");
    return s;
}

Json StorageController::toJson() const {
    Json j = Json::object();
    j["Bus Type"] = orNull(busType);
    j["Device ID"] = orNull(deviceId);
    j["Subsystem ID"] = orNull(subsystemId);
    j["ACPI Path"] = orNull(acpiPath);
    j["PCI Path"] = orNull(pciPath);
    return j;
}

UsbDevice UsbDevice::fromJson(const Json& j) {
    UsbDevice u;
    static_cast<StorageController&>(u) = StorageController::fromJson(j);
    return u;
}

BluetoothDevice BluetoothDevice::fromJson(const Json& j) {
    requireObject(j, "Bluetooth");
    BluetoothDevice b;
    b.busType = text(j, "Bus Type");
    b.deviceId = text(j, "Device ID");
    b.deviceDesc = text(j, "DeviceDesc");
    b.acpiPath = text(j, "ACPI Path");
    b.pciPath = text(j, "PCI Path");
    return b;
}

Json BluetoothDevice::toJson() const {
    Json j = Json::object();
    j["Bus Type"] = orNull(busType);
    j["Device ID"] = orNull(deviceId);
    j["DeviceDesc"] = orNull(deviceDesc);
    j["ACPI Path"] = orNull(acpiPath);
    j["PCI Path"] = orNull(pciPath);
    return j;
}

AudioDevice AudioDevice::fromJson(const Json& j) {
    requireObject(j, "Audio");
    AudioDevice a;
    a.busType = text(j, "Bus Type");
    a.deviceId = text(j, "Device ID");
    a.subsystemId = text(j, "Subsystem ID");
    a.audioEndpoints = text(j, "Audio Endpoints");
    a.acpiPath = text(j, "ACPI Path");
    a.pciPath = text(j, "PCI Path");
    return a;
}

Json AudioDevice::toJson() const {
    Json j = Json::object();
    j["Bus Type"] = orNull(busType);
    j["Device ID"] = orNull(deviceId);
    j["Subsystem ID"] = orNull(subsystemId);
    j["Audio Endpoints"] = orNull(audioEndpoints);
    j["ACPI Path"] = orNull(acpiPath);
    j["PCI Path"] = orNull(pciPath);
    return j;
}

NetworkDevice NetworkDevice::fromJson(const Json& j) {
    requireObject(j, "Network");
    NetworkDevice n;
    n.busType = text(j, "Bus Type");
    n.deviceId = text(j, "Device ID");
    n.subsystemId = text(j, "Subsystem ID");
    n.acpiPath = text(j, "ACPI Path");
    n.pciPath = text(j, "PCI Path");
    n.subClass = text(j, "SubClass");
    return n;
}

Json NetworkDevice::toJson() const {
    Json j = Json::object();
    j["Bus Type"] = orNull(busType);
    j["Device ID"] = orNull(deviceId);
    j["Subsystem ID"] = orNull(subsystemId);
    j["ACPI Path"] = orNull(acpiPath);
    j["PCI Path"] = orNull(pciPath);
    j["SubClass"] = orNull(subClass);
    return j;
}

GpuDevice GpuDevice::fromJson(const Json& j) {
    requireObject(j, "GPU");
    GpuDevice g;
    g.deviceId = text(j, "Device ID");
    g.subsystemId = text(j, "Subsystem ID");
    g.manufacturer = text(j, "Manufacturer");
    g.codename = text(j, "Codename");
    g.deviceType = text(j, "Device Type");
    g.acpiPath = text(j, "ACPI Path");
    g.pciPath = text(j, "PCI Path");
    g.barType = text(j, "Bar Type");
    g.above4GDecode = text(j, "Above4GDecode");
    return g;
}

Json GpuDevice::toJson() const {
    Json j = Json::object();
    j["Device ID"] = orNull(deviceId);
    j["Subsystem ID"] = orNull(subsystemId);
    j["Manufacturer"] = orNull(manufacturer);
    j["Codename"] = orNull(codename);
    j["Device Type"] = orNull(deviceType);
    j["ACPI Path"] = orNull(acpiPath);
    j["PCI Path"] = orNull(pciPath);
    j["Bar Type"] = orNull(barType);
    j["Above4GDecode"] = orNull(above4GDecode);
    return j;
}

EdidInfo EdidInfo::fromJson(const Json& j) {
    requireObject(j, "EDID");
    EdidInfo e;
    e.hardwareId = text(j, "HardwareID");
    e.edid = text(j, "EDID");
    e.friendlyName = text(j, "FriendlyName");
    e.strEdid = text(j, "StrEDID");
    return e;
}

Json EdidInfo::toJson() const {
    Json j = Json::object();
    j["HardwareID"] = orNull(hardwareId);
    j["OriginEDID"] = orNull(edid);
    j["FriendlyName"] = orNull(friendlyName);
    j["StrEDID"] = orNull(strEdid);
    return j;
}

MonitorInfo MonitorInfo::fromJson(const Json& j) {
    requireObject(j, "Monitor");
    MonitorInfo m;
    m.size = text(j, "Size");
    m.connectorType = text(j, "Connector Type");
    m.resolution = text(j, "Resolution");
    m.currentRefreshRate = text(j, "CurrentRefreshRate");
    m.hardwareId = text(j, "HardwareID");
    m.connectedGpu = text(j, "Connected GPU");
    m.edid = record<EdidInfo>(j, "EDID");
    return m;
}

Json MonitorInfo::toJson() const {
    Json j = Json::object();
    j["Size"] = orNull(size);
    j["Connector Type"] = orNull(connectorType);
    j["Resolution"] = orNull(resolution);
    j["CurrentRefreshRate"] = orNull(currentRefreshRate);
    j["HardwareID"] = orNull(hardwareId);
    j["Connected GPU"] = orNull(connectedGpu);
    j["EDID"] = optionalJson(edid, [](const EdidInfo& e) { return e.toJson(); });
    return j;
}

PnpDevice PnpDevice::fromJson(const Json& j) {
    requireObject(j, "HPET");
    PnpDevice p;
    p.classGuid = text(j, "ClassGuid", "");
    p.name = text(j, "Name", "Unknown");
    p.pnpClass = text(j, "PNPClass", "Unknown");
    p.pnpDeviceId = text(j, "PNPDeviceID", "");
    p.hardwareId = text(j, "HardwareID", "");
    p.service = text(j, "Service", "");
    p.description = text(j, "Description", "");
    p.configManagerErrorCode = integer(j, "ConfigManagerErrorCode", -1);
    p.acpiPath = text(j, "ACPI Path", "");
    p.pciPath = text(j, "PCI Path", "");
    p.parentDeviceId = text(j, "ParentDeviceID", "");
    return p;
}

Json PnpDevice::toJson() const {
    Json j = Json::object();
    j["ClassGuid"] = classGuid;
    j["Name"] = name;
    j["PNPClass"] = pnpClass;
    j["PNPDeviceID"] = pnpDeviceId;
    j["HardwareID"] = hardwareId;
    j["Service"] = service;
    j["Description"] = description;
    j["ConfigManagerErrorCode"] = configManagerErrorCode;
    j["ACPI Path"] = acpiPath;
    j["PCI Path"] = pciPath;
    j["ParentDeviceID"] = parentDeviceId;
    return j;
}

SystemSnapshot SystemSnapshot::fromJson(const Json& j) {
    requireObject(j, "snapshot");
    if (const Json* times = valueOf(j, "operationTimes")) {
        if (!times->is_object()) {
            wrongType("operationTimes", "an object", *times);
        }
        for (const auto& [key, value] : times->items()) {
            if (!value.is_number_integer()) {
                wrongType(key, "an integer", value);
            }
        }
    }
    SystemSnapshot s;
    s.cpu = list<CpuInfo>(j, "CPU");
    s.motherboard = record<MotherboardInfo>(j, "Motherboard");
    s.monitor = keyedMap<MonitorInfo>(j, "Monitor");
    s.memory = list<MemoryModule>(j, "Memory");
    s.disk = list<DiskInfo>(j, "Disk");
    s.diskController = keyedMap<StorageController>(j, "DiskController");
    s.gpu = keyedMap<GpuDevice>(j, "GPU");
    s.network = keyedMap<NetworkDevice>(j, "Network");
    s.audio = keyedMap<AudioDevice>(j, "Audio");
    s.bluetooth = keyedMap<BluetoothDevice>(j, "Bluetooth");
    s.usb = keyedMap<UsbDevice>(j, "USB");
    s.operatingSystem = record<OperatingSystemInfo>(j, "OperatingSystem");
    s.system = record<ComputerSystemInfo>(j, "System");
    s.bios = record<BiosInfo>(j, "BIOS");
    s.ahci = boolean(j, "AHCI");
    s.secureBoot = boolean(j, "SecureBoot");
    s.csm = boolean(j, "CSM");
    s.hpet = record<PnpDevice>(j, "HPET");
    return s;
}

Json SystemSnapshot::toJson() const {
    const auto encode = [](const auto& r) { return r.toJson(); };
    const auto encodeList = [](const auto& l) { return listJson(l); };
    const auto encodeMap = [](const auto& m) { return mapJson(m); };
    Json j = Json::object();
    j["CPU"] = optionalJson(cpu, encodeList);
    j["Motherboard"] = optionalJson(motherboard, encode);
    j["Monitor"] = optionalJson(monitor, encodeMap);
    j["Memory"] = optionalJson(memory, encodeList);
    j["Disk"] = optionalJson(disk, encodeList);
    j["DiskController"] = optionalJson(diskController, encodeMap);
    j["GPU"] = optionalJson(gpu, encodeMap);
    j["Network"] = optionalJson(network, encodeMap);
    j["Audio"] = optionalJson(audio, encodeMap);
    j["Bluetooth"] = optionalJson(bluetooth, encodeMap);
    j["USB"] = optionalJson(usb, encodeMap);
    j["OperatingSystem"] = optionalJson(operatingSystem, encode);
    j["System"] = optionalJson(system, encode);
    j["BIOS"] = optionalJson(bios, encode);
    j["AHCI"] = orNull(ahci);
    j["SecureBoot"] = orNull(secureBoot);
    j["CSM"] = orNull(csm);
    j["HPET"] = optionalJson(hpet, encode);
    return j;
}

std::string toCompactJson(const Json& json) {
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string toReportJson(const Json& json) {
    return json.dump(2, ' ', false, Json::error_handler_t::replace);
}

} // namespace quelbo
