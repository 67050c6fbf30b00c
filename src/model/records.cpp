#include "model/records.h"

#include "model/record_keys.h"

#include <tuple>
#include <type_traits>

namespace quelbo {

namespace {

// Must stay noreturn: integer below ends in a call to it, with no return statement after it. The
// library names JSON kinds broadly, so 1.5 under "Size" of a disk gives: "Size": expected an
// integer, got number.
[[noreturn]] void wrongType(std::string_view key, const char* expected, const Json& value) {
    throw DecodeError("\"" + std::string(key) + "\": expected " + expected + ", got " +
                      value.type_name());
}

// The value under key, or nullptr when it is missing or null (both mean "use the default").
const Json* valueOf(const Json& object, std::string_view key) {
    // On a JSON value that is no object, find returns end(), so every key would look missing. The
    // object checks made before the fields are read turn that case into an error instead of a
    // record full of defaults.
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) {
        return nullptr;
    }
    // Points into the caller's JSON, so it is valid only while that object lives and is not
    // changed. The readers copy what they need before they return.
    return &*it;
}

// Stricter than object() below: null fails here as well, so a null element in a list is an error,
// while a null member merely counts as absent.
void requireObject(const Json& json, std::string_view what) {
    if (!json.is_object()) {
        wrongType(what, "an object", json);
    }
}

// Numbers and booleans are not turned into text; they throw. An empty string is a present value
// and stays distinct from nullopt.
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

// The fallback replaces only a missing or null value. An empty string in the JSON is kept, and a
// value of another kind still throws.
std::string text(const Json& object, std::string_view key, std::string_view fallback) {
    auto value = text(object, key);
    return value ? std::move(*value) : std::string(fallback);
}

// Accepts whole numbers that fit in a signed 64-bit integer. A number stored as floating point is
// refused even if it is whole, such as 4.0.
OptInt integer(const Json& object, std::string_view key) {
    const Json* value = valueOf(object, key);
    if (!value) {
        return std::nullopt;
    }
    // The library's is_number_integer is also true for unsigned values, so the second test is
    // needed to leave those to the range check below. Parsed text gives -5 as signed and 5 as
    // unsigned, so ordinary non-negative numbers take the other branch.
    if (value->is_number_integer() && !value->is_number_unsigned()) {
        return value->get<std::int64_t>();
    }
    if (value->is_number_unsigned()) {
        const auto unsignedValue = value->get<std::uint64_t>();
        // 9223372036854775807 still passes; 9223372036854775808 throws, since it has no signed
        // 64-bit counterpart and the cast below would make it negative.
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

// Takes JSON true and false only; 0, 1 or "true" throw. The empty result lets a caller keep
// "unknown" apart from false.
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

// For members that may be absent: missing and null give nullptr, any other kind than an object
// throws. The pointer has the same lifetime limit as the one from valueOf.
const Json* object(const Json& parent, std::string_view key) {
    const Json* value = valueOf(parent, key);
    if (value && !value->is_object()) {
        wrongType(key, "an object", *value);
    }
    return value;
}

// Keeps the array's order and repeated elements. An empty array gives an empty vector, not
// nullopt, so "asked and found nothing" survives a round trip as [] rather than null. One bad
// element fails the whole list.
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

// Turns each member of a JSON object into a map entry, in the order the object yields them. An
// empty object gives an empty map, which is different from an absent one.
template <typename Record>
std::optional<KeyedMap<Record>> keyedMap(const Json& parent, std::string_view key) {
    const Json* value = object(parent, key);
    if (!value) {
        return std::nullopt;
    }
    KeyedMap<Record> map;
    for (const auto& [name, element] : value->items()) {
        // The entry's own name goes into the error, which tells more than the category: with
        // {"GPU": {"Card A": 5}} the message names "Card A".
        requireObject(element, name);
        // insert appends without looking for an equal key. The names are distinct here because
        // they are the member names of one JSON object.
        map.insert(name, Record::fromJson(element));
    }
    return map;
}

// An empty object still yields a record, with every field at its default; only a missing or null
// value yields nullopt.
template <typename Record> std::optional<Record> record(const Json& parent, std::string_view key) {
    const Json* value = object(parent, key);
    if (!value) {
        return std::nullopt;
    }
    return Record::fromJson(*value);
}

// Reading one member from its key. The member's type chooses the JSON kind; a member that
// always holds a value takes the fallback when the key is missing or null.
void readValue(const Json& j, std::string_view key, OptText& out, const OptText&) {
    out = text(j, key);
}
void readValue(const Json& j, std::string_view key, std::string& out, const std::string& fallback) {
    out = text(j, key, fallback);
}
void readValue(const Json& j, std::string_view key, OptInt& out, const OptInt&) {
    out = integer(j, key);
}
void readValue(const Json& j, std::string_view key, std::int64_t& out, std::int64_t fallback) {
    out = integer(j, key, fallback);
}
void readValue(const Json& j, std::string_view key, std::optional<bool>& out,
               const std::optional<bool>&) {
    out = boolean(j, key);
}
// Folds "missing" into the fallback, so after decoding it can't be told whether the JSON held that
// value. Members that need the difference are optional and use the overload above.
void readValue(const Json& j, std::string_view key, bool& out, bool fallback) {
    out = boolean(j, key).value_or(fallback);
}
// More specialised than the std::optional<Record> overload at the end of this group, so the
// compiler prefers it for vectors although both match. The keyed map overload below wins in the
// same way.
template <typename Record>
void readValue(const Json& j, std::string_view key, std::optional<std::vector<Record>>& out,
               const std::optional<std::vector<Record>>&) {
    out = list<Record>(j, key);
}
template <typename Record>
void readValue(const Json& j, std::string_view key, std::optional<KeyedMap<Record>>& out,
               const std::optional<KeyedMap<Record>>&) {
    out = keyedMap<Record>(j, key);
}
// Matches any optional, but optional text, integers and booleans go to the plain functions above,
// which win over a template on an equal match. What is left must be a type with a static fromJson.
template <typename Record>
void readValue(const Json& j, std::string_view key, std::optional<Record>& out,
               const std::optional<Record>&) {
    out = record<Record>(j, key);
}

// Writing one member: absent values as null, records through their own toJson.
Json valueJson(const std::string& value) {
    return value;
}
Json valueJson(std::int64_t value) {
    return value;
}
Json valueJson(bool value) {
    return value;
}
template <typename Record> Json valueJson(const std::vector<Record>& records) {
    // A default Json is null. Starting from an explicit array makes an empty vector come out as
    // [], which reads back as present; null would read back as absent.
    Json array = Json::array();
    for (const auto& r : records) {
        array.push_back(r.toJson());
    }
    return array;
}
template <typename Record> Json valueJson(const KeyedMap<Record>& map) {
    // Starts as an object for the same reason as the array above: an empty map must be written as
    // {} and not as null.
    Json result = Json::object();
    for (const auto& [key, value] : map) {
        // Assignment by key: if a map holds two entries of the same name, the JSON has one member
        // with the later entry's value.
        result[key] = value.toJson();
    }
    return result;
}
// Catches every type not handled above, and so requires a toJson. A member of type int would land
// here too, as an exact match beats the conversion to std::int64_t, and would not compile.
template <typename Record> Json valueJson(const Record& record) {
    return record.toJson();
}
// Has to follow the other overloads. Its inner call sees functions of this unnamed namespace only
// if they are declared before it, since argument-dependent lookup does not search there.
template <typename T> Json valueJson(const std::optional<T>& value) {
    return value ? valueJson(*value) : Json(nullptr);
}

// One entry of a record's field list: the key read by fromJson, the key written by toJson (the
// same but for the raw EDID text), the member, and the decoding default of a member that always
// holds a value.
template <typename Record, typename Member> struct Field {
    // Both keys are views and own no text. They must refer to literals or constants that live as
    // long as the program, as the field lists do; a temporary string would leave them dangling.
    std::string_view readKey;
    std::string_view writtenKey;
    Member Record::*member;
    // Matters only for members that always hold a value; the readValue overloads for optionals
    // ignore it.
    Member fallback;

    // Always assigns the member, so a missing key overwrites whatever the record held with the
    // fallback or with an empty optional. If it throws, the fields before it are already set.
    void read(const Json& j, Record& record) const {
        readValue(j, readKey, record.*member, fallback);
    }
    // Writes the key even when the member is empty, with null as its value, so the set of keys in
    // the output does not depend on the data.
    void write(const Record& record, Json& j) const {
        j[std::string(writtenKey)] = valueJson(record.*member);
    }
};

// type_identity_t keeps the fallback out of template deduction, so Member comes from the member
// pointer alone. For field("Model", &R::model, "") Member is std::string and "" converts to it;
// deducing from both arguments would conflict and fail to compile. Without a third argument the
// fallback is value-initialised: an empty optional for optional members.
template <typename Record, typename Member>
Field<Record, Member> field(std::string_view key, Member Record::*member,
                            std::type_identity_t<Member> fallback = {}) {
    return {key, key, member, std::move(fallback)};
}

// For a member whose output must not be read back as its input: decoding looks only at the first
// key, encoding writes only the second.
template <typename Record, typename Member>
Field<Record, Member> renamedField(std::string_view readKey, std::string_view writtenKey,
                                   Member Record::*member) {
    return {readKey, writtenKey, member, {}};
}

// Decodes and encodes a record by its field list, a tuple of Fields in JSON key order. The
// name stands for the key in the error of a value that is no object.
template <typename Record, typename Fields>
Record decodeFields(const Json& j, std::string_view name, const Fields& fields) {
    requireObject(j, name);
    Record record;
    // The fold over the comma operator reads the fields from left to right, so with several bad
    // values the error names the first one in list order. Keys of j that are not in the list are
    // never looked at and so are ignored.
    std::apply([&](const auto&... f) { (f.read(j, record), ...); }, fields);
    return record;
}

template <typename Record, typename Fields>
Json encodeFields(const Record& record, const Fields& fields) {
    Json j = Json::object();
    // The same left-to-right fold: keys are added to the object in list order, which is why
    // reordering a field list changes the written form.
    std::apply([&](const auto&... f) { (f.write(record, j), ...); }, fields);
    return j;
}

// The field lists, one per record, in JSON key order.

const auto& cpuFields() {
    using R = CpuInfo;
    // Static because the function returns a reference; it is built on the first call, which the
    // language makes thread-safe, and shared by decoding and encoding. A new member needs a line
    // in its list: without one it is neither read nor written, though operator== still compares
    // it.
    static const auto fields = std::tuple{
        field("Manufacturer", &R::manufacturer),
        field("Name", &R::name),
        field("NumberOfCores", &R::numberOfCores),
        field("NumberOfEnabledCore", &R::numberOfEnabledCore),
        field("NumberOfLogicalProcessors", &R::numberOfLogicalProcessors),
        field("ProcessorId", &R::processorId),
        field("ThreadCount", &R::threadCount),
        field("Family", &R::family),
        field("Description", &R::description),
        field("Caption", &R::caption),
        field("Architecture", &R::architecture),
        field("DeviceID", &R::deviceId),
        field("ProcessorType", &R::processorType),
        field("SocketDesignation", &R::socketDesignation),
        field("MaxClockSpeed", &R::maxClockSpeed),
        field("VirtualizationFirmwareEnabled", &R::virtualizationFirmwareEnabled, false),
        field("Codename", &R::codename),
        field("SIMD Features", &R::simdFeatures),
    };
    return fields;
}

const auto& motherboardFields() {
    using R = MotherboardInfo;
    // All members are plain strings, so a missing or null text decodes to "" and is written back
    // as "", not as null.
    static const auto fields = std::tuple{
        field("Manufacturer", &R::manufacturer, ""),
        field("Model", &R::model, ""),
        field("Name", &R::name, ""),
        field("Product", &R::product, ""),
        field("SerialNumber", &R::serialNumber, ""),
        field("Tag", &R::tag, ""),
        field("Version", &R::version, ""),
        field("Chipset", &R::chipset, ""),
        field("Platform", &R::platform, ""),
    };
    return fields;
}

const auto& biosFields() {
    using R = BiosInfo;
    static const auto fields =
        std::tuple{field("Name", &R::name, ""), field("Version", &R::version, ""),
                   field("Manufacturer", &R::manufacturer, "")};
    return fields;
}

const auto& computerSystemFields() {
    using R = ComputerSystemInfo;
    // Mixed on purpose of the member types: the three texts fall back to "", while the numbers
    // stay empty when absent and are written as null.
    static const auto fields = std::tuple{
        field("Manufacturer", &R::manufacturer, ""),
        field("Model", &R::model, ""),
        field("Name", &R::name, ""),
        field("NumberOfProcessors", &R::numberOfProcessors),
        field("TotalPhysicalMemory", &R::totalPhysicalMemory),
        field("PCSystemType", &R::pcSystemType),
        field("CurrentTimeZone", &R::currentTimeZone),
    };
    return fields;
}

const auto& operatingSystemFields() {
    using R = OperatingSystemInfo;
    static const auto fields = std::tuple{
        field("Caption", &R::caption),
        field("CSName", &R::csName),
        field("OSArchitecture", &R::osArchitecture),
        field("BuildNumber", &R::buildNumber),
        field("SerialNumber", &R::serialNumber),
    };
    return fields;
}

const auto& memoryFields() {
    using R = MemoryModule;
    static const auto fields = std::tuple{
        field("BankLabel", &R::bankLabel),
        field("Capacity", &R::capacity),
        field("ConfiguredClockSpeed", &R::configuredClockSpeed),
        field("DeviceLocator", &R::deviceLocator),
        field("Manufacturer", &R::manufacturer),
        field("MemoryType", &R::memoryType),
        field("PartNumber", &R::partNumber),
        field("SerialNumber", &R::serialNumber),
        field("SMBIOSMemoryType", &R::smbiosMemoryType),
        field("Speed", &R::speed),
    };
    return fields;
}

const auto& diskFields() {
    using R = DiskInfo;
    // The bus type key has no blank here, unlike recordkey::kBusType ("Bus Type") in the device
    // lists below. Replacing the literal with that constant would stop the value from being found
    // and change the stored form.
    static const auto fields = std::tuple{
        field("Model", &R::model),
        field("BusType", &R::busType),
        field("MediaType", &R::mediaType),
        field("Size", &R::size),
        field("UniqueId", &R::uniqueId),
        field("HealthStatus", &R::healthStatus),
        field("FriendlyName", &R::friendlyName),
        field("Manufacturer", &R::manufacturer),
        field("SerialNumber", &R::serialNumber),
        field("PhysicalSectorSize", &R::physicalSectorSize),
        field("LogicalSectorSize", &R::logicalSectorSize),
    };
    return fields;
}

const auto& storageControllerFields() {
    using R = StorageController;
    // Also serves UsbDevice, which inherits toJson and decodes through StorageController, so a
    // change here alters the "USB" entries as well.
    static const auto fields = std::tuple{
        field(recordkey::kBusType, &R::busType),         field(recordkey::kDeviceId, &R::deviceId),
        field(recordkey::kSubsystemId, &R::subsystemId), field(recordkey::kAcpiPath, &R::acpiPath),
        field(recordkey::kPciPath, &R::pciPath),
    };
    return fields;
}

const auto& bluetoothFields() {
    using R = BluetoothDevice;
    static const auto fields = std::tuple{
        field(recordkey::kBusType, &R::busType), field(recordkey::kDeviceId, &R::deviceId),
        field("DeviceDesc", &R::deviceDesc),     field(recordkey::kAcpiPath, &R::acpiPath),
        field(recordkey::kPciPath, &R::pciPath),
    };
    return fields;
}

const auto& audioFields() {
    using R = AudioDevice;
    static const auto fields = std::tuple{
        field(recordkey::kBusType, &R::busType),
        field(recordkey::kDeviceId, &R::deviceId),
        field(recordkey::kSubsystemId, &R::subsystemId),
        field("Audio Endpoints", &R::audioEndpoints),
        field(recordkey::kAcpiPath, &R::acpiPath),
        field(recordkey::kPciPath, &R::pciPath),
    };
    return fields;
}

const auto& networkFields() {
    using R = NetworkDevice;
    static const auto fields = std::tuple{
        field(recordkey::kBusType, &R::busType),         field(recordkey::kDeviceId, &R::deviceId),
        field(recordkey::kSubsystemId, &R::subsystemId), field(recordkey::kAcpiPath, &R::acpiPath),
        field(recordkey::kPciPath, &R::pciPath),         field("SubClass", &R::subClass),
        field(recordkey::kMacAddress, &R::macAddress),
    };
    return fields;
}

const auto& gpuFields() {
    using R = GpuDevice;
    // Every member is text, "Above4GDecode" included: a JSON true under that key throws instead of
    // being converted.
    static const auto fields = std::tuple{
        field(recordkey::kDeviceId, &R::deviceId),
        field(recordkey::kSubsystemId, &R::subsystemId),
        field("Manufacturer", &R::manufacturer),
        field("Codename", &R::codename),
        field(recordkey::kDeviceType, &R::deviceType),
        field(recordkey::kAcpiPath, &R::acpiPath),
        field(recordkey::kPciPath, &R::pciPath),
        field("Bar Type", &R::barType),
        field("Above4GDecode", &R::above4GDecode),
    };
    return fields;
}

const auto& edidFields() {
    using R = EdidInfo;
    static const auto fields = std::tuple{
        field("HardwareID", &R::hardwareId),
        // The probe delivers the raw text under "EDID"; the cache and the reports keep it under
        // "OriginEDID", so a snapshot read back from the cache has none.
        renamedField("EDID", "OriginEDID", &R::edid),
        field("FriendlyName", &R::friendlyName),
        field("StrEDID", &R::strEdid),
    };
    return fields;
}

const auto& monitorFields() {
    using R = MonitorInfo;
    // "EDID" is an object at this level, decoded by EdidInfo, and inside that object the same key
    // holds text. "Size" is text too, whereas the "Size" of a disk is an integer.
    static const auto fields = std::tuple{
        field("Size", &R::size),
        field("Connector Type", &R::connectorType),
        field("Resolution", &R::resolution),
        field("CurrentRefreshRate", &R::currentRefreshRate),
        field("HardwareID", &R::hardwareId),
        field("Connected GPU", &R::connectedGpu),
        field("EDID", &R::edid),
    };
    return fields;
}

const auto& pnpDeviceFields() {
    using R = PnpDevice;
    // The fallbacks repeat the member initialisers in the header, so decoding {} gives a record
    // equal to a default PnpDevice: name "Unknown", error code -1. Change both together. The -1
    // keeps a missing code apart from a reported 0.
    static const auto fields = std::tuple{
        field("ClassGuid", &R::classGuid, ""),
        field("Name", &R::name, "Unknown"),
        field("PNPClass", &R::pnpClass, "Unknown"),
        field("PNPDeviceID", &R::pnpDeviceId, ""),
        field("HardwareID", &R::hardwareId, ""),
        field("Service", &R::service, ""),
        field("Description", &R::description, ""),
        field("ConfigManagerErrorCode", &R::configManagerErrorCode, -1),
        field(recordkey::kAcpiPath, &R::acpiPath, ""),
        field(recordkey::kPciPath, &R::pciPath, ""),
        field("ParentDeviceID", &R::parentDeviceId, ""),
    };
    return fields;
}

const auto& snapshotFields() {
    using R = SystemSnapshot;
    // A category takes part in decoding, encoding and the stored form only through its entry here.
    // Anything else in the input, such as "operationTimes", is dropped because no entry names it.
    static const auto fields = std::tuple{
        field("CPU", &R::cpu),         field("Motherboard", &R::motherboard),
        field("Monitor", &R::monitor), field("Memory", &R::memory),
        field("Disk", &R::disk),       field("DiskController", &R::diskController),
        field("GPU", &R::gpu),         field("Network", &R::network),
        field("Audio", &R::audio),     field("Bluetooth", &R::bluetooth),
        field("USB", &R::usb),         field("OperatingSystem", &R::operatingSystem),
        field("System", &R::system),   field("BIOS", &R::bios),
        field("AHCI", &R::ahci),       field("SecureBoot", &R::secureBoot),
        field("CSM", &R::csm),         field("HPET", &R::hpet),
    };
    return fields;
}

} // namespace

// The name "CPU" shows up only when fromJson is called directly on a value that is no object.
// Elements of a list or members of a record have passed that check before they get here. The other
// records work alike.
CpuInfo CpuInfo::fromJson(const Json& j) {
    return decodeFields<CpuInfo>(j, "CPU", cpuFields());
}

Json CpuInfo::toJson() const {
    return encodeFields(*this, cpuFields());
}

MotherboardInfo MotherboardInfo::fromJson(const Json& j) {
    return decodeFields<MotherboardInfo>(j, "Motherboard", motherboardFields());
}

Json MotherboardInfo::toJson() const {
    return encodeFields(*this, motherboardFields());
}

BiosInfo BiosInfo::fromJson(const Json& j) {
    return decodeFields<BiosInfo>(j, "BIOS", biosFields());
}

Json BiosInfo::toJson() const {
    return encodeFields(*this, biosFields());
}

ComputerSystemInfo ComputerSystemInfo::fromJson(const Json& j) {
    return decodeFields<ComputerSystemInfo>(j, "System", computerSystemFields());
}

Json ComputerSystemInfo::toJson() const {
    return encodeFields(*this, computerSystemFields());
}

OperatingSystemInfo OperatingSystemInfo::fromJson(const Json& j) {
    return decodeFields<OperatingSystemInfo>(j, "OperatingSystem", operatingSystemFields());
}

Json OperatingSystemInfo::toJson() const {
    return encodeFields(*this, operatingSystemFields());
}

MemoryModule MemoryModule::fromJson(const Json& j) {
    return decodeFields<MemoryModule>(j, "Memory", memoryFields());
}

Json MemoryModule::toJson() const {
    return encodeFields(*this, memoryFields());
}

DiskInfo DiskInfo::fromJson(const Json& j) {
    return decodeFields<DiskInfo>(j, "Disk", diskFields());
}

Json DiskInfo::toJson() const {
    return encodeFields(*this, diskFields());
}

StorageController StorageController::fromJson(const Json& j) {
    return decodeFields<StorageController>(j, "DiskController", storageControllerFields());
}

Json StorageController::toJson() const {
    return encodeFields(*this, storageControllerFields());
}

UsbDevice UsbDevice::fromJson(const Json& j) {
    // The same fields as a storage controller, named by its own category in an error.
    requireObject(j, "USB");
    // The check above comes first because StorageController::fromJson would report the same
    // mistake under "DiskController".
    UsbDevice u;
    // Assigns the base part only, which fills the whole record as long as UsbDevice adds no
    // members of its own. A member added there would also need its own field list and toJson.
    static_cast<StorageController&>(u) = StorageController::fromJson(j);
    return u;
}

BluetoothDevice BluetoothDevice::fromJson(const Json& j) {
    return decodeFields<BluetoothDevice>(j, "Bluetooth", bluetoothFields());
}

Json BluetoothDevice::toJson() const {
    return encodeFields(*this, bluetoothFields());
}

AudioDevice AudioDevice::fromJson(const Json& j) {
    return decodeFields<AudioDevice>(j, "Audio", audioFields());
}

Json AudioDevice::toJson() const {
    return encodeFields(*this, audioFields());
}

NetworkDevice NetworkDevice::fromJson(const Json& j) {
    return decodeFields<NetworkDevice>(j, "Network", networkFields());
}

Json NetworkDevice::toJson() const {
    return encodeFields(*this, networkFields());
}

GpuDevice GpuDevice::fromJson(const Json& j) {
    return decodeFields<GpuDevice>(j, "GPU", gpuFields());
}

Json GpuDevice::toJson() const {
    return encodeFields(*this, gpuFields());
}

EdidInfo EdidInfo::fromJson(const Json& j) {
    return decodeFields<EdidInfo>(j, "EDID", edidFields());
}

Json EdidInfo::toJson() const {
    return encodeFields(*this, edidFields());
}

// An error inside the nested EDID object names the inner key, such as "StrEDID", and fails the
// monitor and the map that holds it.
MonitorInfo MonitorInfo::fromJson(const Json& j) {
    return decodeFields<MonitorInfo>(j, "Monitor", monitorFields());
}

Json MonitorInfo::toJson() const {
    return encodeFields(*this, monitorFields());
}

PnpDevice PnpDevice::fromJson(const Json& j) {
    // Any PnP device entry, not only the event timer's: named by its record in an error.
    return decodeFields<PnpDevice>(j, "PnpDevice", pnpDeviceFields());
}

Json PnpDevice::toJson() const {
    return encodeFields(*this, pnpDeviceFields());
}

SystemSnapshot SystemSnapshot::fromJson(const Json& j) {
    // Needed before the lookup below, which would find nothing in a value that is no object and
    // pass over the times without complaint.
    requireObject(j, "snapshot");
    // The times are checked but not stored. {"CPU": 12} passes; {"CPU": 1.5} throws and names
    // "CPU". Only the kind is tested, not the range, and null or a missing key skips the check.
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
    // All or nothing: one wrong value in any category throws, and the caller gets no snapshot with
    // the remaining categories.
    return decodeFields<SystemSnapshot>(j, "snapshot", snapshotFields());
}

Json SystemSnapshot::toJson() const {
    return encodeFields(*this, snapshotFields());
}

// An indent of -1 puts everything on one line. The replace handler writes U+FFFD for bytes that
// are not valid UTF-8; the library's default handler would throw, and one odd device text would
// then block the whole output.
std::string toCompactJson(const Json& json) {
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Differs from the compact form only in its indent, so both carry the same keys, values and
// replacement of invalid UTF-8.
std::string toReportJson(const Json& json) {
    return json.dump(2, ' ', false, Json::error_handler_t::replace);
}

} // namespace quelbo
