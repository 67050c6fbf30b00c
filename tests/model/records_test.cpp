/*
 * Checks the conversion between Json and the record types: fromJson builds records from parsed
 * text, toJson writes them back, and toReportJson and toCompactJson turn that Json into text.
 * Early tests pin key order, defaults and the errors for wrong types; later ones send snapshots
 * through decoding, encoding and decoding again. Key order, the difference between an empty value
 * and null, and key names are part of the stored format, so a failure here can mean that stored
 * data would be read differently. The tests share no state; each builds its own records, mostly
 * through parse.
 */
#include "model/records.h"

#include <gtest/gtest.h>

namespace quelbo {
namespace {

Json parse(const std::string& text) {
    return Json::parse(text);
}

TEST(Records, AbsentCategoriesStayAbsentAndEncodeAsNullInFixedOrder) {
    // "Biometric" and "operationTimes" do not appear in the key list expected below: the decoder
    // accepts input that carries them, but the encoder does not write them back.
    const auto snapshot = SystemSnapshot::fromJson(parse(R"({"CPU": [], "AHCI": true,
        "Biometric": {"x": {}}, "operationTimes": {"CPU": 12, "AHCI": 0}})"));
    ASSERT_TRUE(snapshot.cpu.has_value());
    // An empty list is a value of its own. "CPU": [] must give a list without entries, while
    // Monitor, which the input lacks, must give no value.
    EXPECT_TRUE(snapshot.cpu->empty());
    EXPECT_FALSE(snapshot.monitor.has_value());
    EXPECT_EQ(snapshot.ahci, true);

    const Json encoded = snapshot.toJson();
    std::vector<std::string> keys;
    for (const auto& [key, value] : encoded.items()) {
        keys.push_back(key);
    }
    // Comparing whole vectors checks names, count and order in one step, so adding, dropping or
    // moving a category fails here.
    EXPECT_EQ(keys, (std::vector<std::string>{"CPU", "Motherboard", "Monitor", "Memory", "Disk",
                                              "DiskController", "GPU", "Network", "Audio",
                                              "Bluetooth", "USB", "OperatingSystem", "System",
                                              "BIOS", "AHCI", "SecureBoot", "CSM", "HPET"}));
    // The distinction survives encoding: the empty list comes out as [] and the absent category as
    // null.
    EXPECT_TRUE(encoded["CPU"].is_array());
    EXPECT_TRUE(encoded["CPU"].empty());
    EXPECT_TRUE(encoded["Monitor"].is_null());
}

// A null and a missing key must end the same way: Model is null and Manufacturer is missing, and
// both become an empty string. Optional numbers have no such default, so NumberOfProcessors stays
// without a value instead of turning into 0.
TEST(Records, DefaultsApplyToMissingAndNullValues) {
    const auto system =
        ComputerSystemInfo::fromJson(parse(R"({"Model": null, "PCSystemType": 2})"));
    EXPECT_EQ(system.manufacturer, "");
    EXPECT_EQ(system.model, "");
    EXPECT_FALSE(system.numberOfProcessors.has_value());
    EXPECT_EQ(system.pcSystemType, 2);

    const auto cpu =
        CpuInfo::fromJson(parse(R"({"Name": "Intel(R) Core(TM) i7-8700K CPU @ 3.70GHz"})"));
    EXPECT_FALSE(cpu.virtualizationFirmwareEnabled);
    EXPECT_EQ(cpu.toJson()["VirtualizationFirmwareEnabled"], false);

    // PnpDevice has defaults that are neither empty nor zero. With -1, a missing error code stays
    // distinct from a reported 0, which the round-trip test below uses as a real value.
    const auto device = PnpDevice::fromJson(parse(R"({"Name": "High precision event timer"})"));
    EXPECT_EQ(device.pnpClass, "Unknown");
    EXPECT_EQ(device.configManagerErrorCode, -1);
    EXPECT_EQ(device.pnpDeviceId, "");
    EXPECT_EQ(device.parentDeviceId, "");
}

// One value of the wrong type, however deep, makes SystemSnapshot::fromJson throw DecodeError; no
// partly filled snapshot comes back.
TEST(Records, WrongTypeFailsTheWholeDecodingNamingTheKey) {
    struct Case {
        const char* json;
        const char* key;
    };
    // The expected key is the nearest one that has a name. A bad Capacity inside a module is
    // reported as "Capacity", but the bare 1 in the Memory list has no key of its own, so the
    // list's key is named. Values are not converted to fit: a number in quotes, 1 for a boolean
    // and 931.5 for a whole number are all refused.
    const Case cases[] = {
        {R"({"Memory": [{"Capacity": "8589934592"}]})", "Capacity"},
        {R"({"Memory": [1]})", "Memory"},
        {R"({"CPU": {"Name": "x"}})", "CPU"},
        {R"({"AHCI": 1})", "AHCI"},
        {R"({"GPU": {"UHD 630": {"Device ID": 3}}})", "Device ID"},
        {R"({"Disk": [{"Size": 931.5}]})", "Size"},
        {R"({"operationTimes": {"CPU": "12"}})", "CPU"},
        {R"({"operationTimes": []})", "operationTimes"},
        {R"({"Monitor": {"m": {"EDID": "00FFFF"}}})", "EDID"},
    };
    for (const auto& c : cases) {
        try {
            SystemSnapshot::fromJson(parse(c.json));
            // ADD_FAILURE records the failure without leaving the loop, so the remaining cases
            // still run.
            ADD_FAILURE() << "decoded: " << c.json;
        } catch (const DecodeError& e) {
            // Only the presence of the key is required here, which leaves the wording of the
            // message free; the exact wording is pinned for two records in
            // ARecordThatIsNoObjectNamesItsOwnRecord.
            EXPECT_NE(std::string(e.what()).find(c.key), std::string::npos)
                << c.json << " -> " << e.what();
        }
    }
}

// The JSON form is the cache's and the report files' format: each record writes every key, in
// this order.
TEST(Records, EachRecordWritesItsKeysInTheirFixedOrder) {
    // Collects the keys in iteration order, so the check depends on Json keeping the order of
    // insertion. A Json type that sorted its keys would fail these comparisons.
    const auto keysOf = [](const Json& object) {
        std::vector<std::string> keys;
        for (const auto& [key, value] : object.items()) {
            keys.push_back(key);
        }
        return keys;
    };
    using Keys = std::vector<std::string>;
    // The records are default-constructed on purpose. With nothing filled in, an encoder that
    // skipped a key for lack of a value would yield a shorter list and fail.
    const std::pair<Json, Keys> cases[] = {
        {CpuInfo{}.toJson(),
         {"Manufacturer", "Name", "NumberOfCores", "NumberOfEnabledCore",
          "NumberOfLogicalProcessors", "ProcessorId", "ThreadCount", "Family", "Description",
          "Caption", "Architecture", "DeviceID", "ProcessorType", "SocketDesignation",
          "MaxClockSpeed", "VirtualizationFirmwareEnabled", "Codename", "SIMD Features"}},
        {MotherboardInfo{}.toJson(),
         {"Manufacturer", "Model", "Name", "Product", "SerialNumber", "Tag", "Version", "Chipset",
          "Platform"}},
        {BiosInfo{}.toJson(), {"Name", "Version", "Manufacturer"}},
        {ComputerSystemInfo{}.toJson(),
         {"Manufacturer", "Model", "Name", "NumberOfProcessors", "TotalPhysicalMemory",
          "PCSystemType", "CurrentTimeZone"}},
        {OperatingSystemInfo{}.toJson(),
         {"Caption", "CSName", "OSArchitecture", "BuildNumber", "SerialNumber"}},
        {MemoryModule{}.toJson(),
         {"BankLabel", "Capacity", "ConfiguredClockSpeed", "DeviceLocator", "Manufacturer",
          "MemoryType", "PartNumber", "SerialNumber", "SMBIOSMemoryType", "Speed"}},
        {DiskInfo{}.toJson(),
         {"Model", "BusType", "MediaType", "Size", "UniqueId", "HealthStatus", "FriendlyName",
          "Manufacturer", "SerialNumber", "PhysicalSectorSize", "LogicalSectorSize"}},
        {StorageController{}.toJson(),
         {"Bus Type", "Device ID", "Subsystem ID", "ACPI Path", "PCI Path"}},
        {UsbDevice{}.toJson(), {"Bus Type", "Device ID", "Subsystem ID", "ACPI Path", "PCI Path"}},
        {BluetoothDevice{}.toJson(),
         {"Bus Type", "Device ID", "DeviceDesc", "ACPI Path", "PCI Path"}},
        {AudioDevice{}.toJson(),
         {"Bus Type", "Device ID", "Subsystem ID", "Audio Endpoints", "ACPI Path", "PCI Path"}},
        {NetworkDevice{}.toJson(),
         {"Bus Type", "Device ID", "Subsystem ID", "ACPI Path", "PCI Path", "SubClass",
          "MAC Address"}},
        {GpuDevice{}.toJson(),
         {"Device ID", "Subsystem ID", "Manufacturer", "Codename", "Device Type", "ACPI Path",
          "PCI Path", "Bar Type", "Above4GDecode"}},
        {EdidInfo{}.toJson(), {"HardwareID", "OriginEDID", "FriendlyName", "StrEDID"}},
        {MonitorInfo{}.toJson(),
         {"Size", "Connector Type", "Resolution", "CurrentRefreshRate", "HardwareID",
          "Connected GPU", "EDID"}},
        {PnpDevice{}.toJson(),
         {"ClassGuid", "Name", "PNPClass", "PNPDeviceID", "HardwareID", "Service", "Description",
          "ConfigManagerErrorCode", "ACPI Path", "PCI Path", "ParentDeviceID"}},
    };
    // The index printed on failure counts from 0 in the table above, so "case 2" is BiosInfo.
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(keysOf(cases[i].first), cases[i].second) << "case " << i;
    }
}

// A record decoded on its own names itself: a PnP device entry need not be the event timer's.
TEST(Records, ARecordThatIsNoObjectNamesItsOwnRecord) {
    // Returns the error text, or "decoded" if nothing was thrown, so a missing error shows up as a
    // readable mismatch. Both returns build a std::string because the lambda's deduced return type
    // must be the same in each.
    const auto messageOf = [](auto decode) {
        try {
            decode();
        } catch (const DecodeError& e) {
            return std::string(e.what());
        }
        return std::string("decoded");
    };
    EXPECT_EQ(messageOf([] { PnpDevice::fromJson(parse("[]")); }),
              "\"PnpDevice\": expected an object, got array");
    EXPECT_EQ(messageOf([] { UsbDevice::fromJson(parse("1")); }),
              "\"USB\": expected an object, got number");
}

// 4000787030016 is larger than 4294967295, so a 32-bit step anywhere would lose the upper part.
// 18446744073709551615 is above the signed 64-bit maximum of 9223372036854775807 and must be
// refused; a plain conversion would wrap it to -1.
TEST(Records, SixtyFourBitIntegersSurvive) {
    const auto disk = DiskInfo::fromJson(parse(R"({"Size": 4000787030016})"));
    EXPECT_EQ(disk.size, 4000787030016LL);
    EXPECT_THROW(DiskInfo::fromJson(parse(R"({"Size": 18446744073709551615})")), DecodeError);
}

// The raw EDID text is read from the key "EDID" but written as "OriginEDID", so a stored snapshot
// does not give it back when decoded again. The names put Z before A so that sorting would be
// noticed.
TEST(Records, KeyedMapsKeepInsertionOrderAndEdidKeysDifferByDirection) {
    const Json probeOutput = parse(R"({
        "Monitor": {
            "Z-Display": {"Resolution": "3840x2160", "EDID": {"HardwareID": "DEL4321", "EDID": "00FFFFFFFFFFFF00", "StrEDID": "00 FF FF"}},
            "A-Display": {"Resolution": "1920x1080", "EDID": null}
        }
    })");
    const auto snapshot = SystemSnapshot::fromJson(probeOutput);
    // The size is asserted, not just expected, because the next line indexes the first entry.
    ASSERT_EQ(snapshot.monitor->size(), 2u);
    EXPECT_EQ(snapshot.monitor->entries()[0].first, "Z-Display");
    EXPECT_EQ(snapshot.monitor->find("Z-Display")->edid->edid, "00FFFFFFFFFFFF00");

    const Json stored = snapshot.toJson();
    const Json& edid = stored["Monitor"]["Z-Display"]["EDID"];
    EXPECT_EQ(edid["OriginEDID"], "00FFFFFFFFFFFF00");
    EXPECT_FALSE(edid.contains("EDID"));
    EXPECT_EQ(stored["Monitor"].begin().key(), "Z-Display");

    // Read back from the cache: the raw text is gone, the decoded text survives.
    const auto restored = SystemSnapshot::fromJson(stored);
    const auto& restoredEdid = *restored.monitor->find("Z-Display")->edid;
    EXPECT_FALSE(restoredEdid.edid.has_value());
    EXPECT_EQ(restoredEdid.strEdid, "00 FF FF");
    // A null EDID means no value, and it still does after being stored and read back.
    EXPECT_FALSE(restored.monitor->find("A-Display")->edid.has_value());
}

TEST(Records, RoundTripIsLosslessApartFromRawEdidAndDefaults) {
    // The delimiter json is needed because some values end in a parenthesis followed by a quote,
    // as "Intel(R) Wireless Bluetooth(R)" does, which would end a plain raw string early. The
    // values include trailing spaces, non-ASCII text, false and 0, which careless handling could
    // trim, garble or take for missing. Monitor is left out because its raw EDID would not
    // survive.
    const Json full = parse(R"json({
        "CPU": [{"Name": "AMD Ryzen 7 5800X 8-Core Processor              ", "NumberOfCores": 8, "VirtualizationFirmwareEnabled": true, "SIMD Features": "SSE4.2,AVX2"}],
        "Motherboard": {"Manufacturer": "ASUSTeK COMPUTER INC.", "Chipset": "Z790"},
        "Memory": [{"Capacity": 17179869184, "MemoryType": 0, "SMBIOSMemoryType": 34}],
        "Disk": [{"Model": "Samsung SSD 980 PRO 1TB", "Size": 1000204886016, "BusType": "NVMe"}],
        "DiskController": {"Standard NVM Express Controller": {"Device ID": "144D-A80A", "PCI Path": "PciRoot(0x0)/Pci(0x1,0x1)/Pci(0x0,0x0)"}},
        "GPU": {"NVIDIA GeForce RTX 4090": {"Device ID": "10DE-2684", "Above4GDecode": "true"}},
        "Network": {"Intel(R) Ethernet Controller I225-V": {"SubClass": "Ethernet"}},
        "Audio": {"Realtek High Definition Audio": {"Audio Endpoints": "扬声器"}},
        "Bluetooth": {"Intel(R) Wireless Bluetooth(R)": {"DeviceDesc": "x"}},
        "USB": {"USB xHCI": {"Bus Type": "PCI"}},
        "OperatingSystem": {"Caption": "Microsoft Windows 11 专业版", "OSArchitecture": "64 位"},
        "System": {"Manufacturer": "ASUS", "TotalPhysicalMemory": 34254426112},
        "BIOS": {"Version": "ALASKA - 1072009"},
        "AHCI": false, "SecureBoot": true, "CSM": false,
        "HPET": {"Name": "高精度事件计时器", "PNPClass": "System", "ConfigManagerErrorCode": 0}
    })json");
    const auto snapshot = SystemSnapshot::fromJson(full);
    // Snapshots are compared, not Json, because encoding adds keys that the input lacks:
    // Motherboard goes in with two keys and comes out with nine.
    EXPECT_EQ(SystemSnapshot::fromJson(snapshot.toJson()), snapshot);
    // The same trip by way of compact text also covers the printing and parsing of strings and
    // numbers.
    EXPECT_EQ(SystemSnapshot::fromJson(parse(toCompactJson(snapshot.toJson()))), snapshot);
}

// Pins the report text to the character: two spaces per level, an empty list on one line, null for
// absent categories, non-ASCII text unescaped and no newline at the end.
TEST(Records, ReportTextFormat) {
    SystemSnapshot snapshot;
    snapshot.cpu = CpuList{};
    // The values are assigned by member order, which the expected text shows to be name, version,
    // manufacturer. Reordering the members of BiosInfo would silently swap them.
    snapshot.bios = BiosInfo{"UEFI", "1.0", "华硕"};
    snapshot.ahci = true;
    const std::string text = toReportJson(snapshot.toJson());
    const std::string expected = "{\n"
                                 "  \"CPU\": [],\n"
                                 "  \"Motherboard\": null,\n"
                                 "  \"Monitor\": null,\n"
                                 "  \"Memory\": null,\n"
                                 "  \"Disk\": null,\n"
                                 "  \"DiskController\": null,\n"
                                 "  \"GPU\": null,\n"
                                 "  \"Network\": null,\n"
                                 "  \"Audio\": null,\n"
                                 "  \"Bluetooth\": null,\n"
                                 "  \"USB\": null,\n"
                                 "  \"OperatingSystem\": null,\n"
                                 "  \"System\": null,\n"
                                 "  \"BIOS\": {\n"
                                 "    \"Name\": \"UEFI\",\n"
                                 "    \"Version\": \"1.0\",\n"
                                 "    \"Manufacturer\": \"华硕\"\n"
                                 "  },\n"
                                 "  \"AHCI\": true,\n"
                                 "  \"SecureBoot\": null,\n"
                                 "  \"CSM\": null,\n"
                                 "  \"HPET\": null\n"
                                 "}";
    EXPECT_EQ(text, expected);
    // The compact form has no spaces or line breaks, and it too leaves non-ASCII characters
    // unescaped.
    EXPECT_EQ(toCompactJson(Json::parse(R"({"a": [1, {}], "b": "é"})")), R"({"a":[1,{}],"b":"é"})");
}

TEST(Records, InvalidUtf8InAValueDoesNotBreakSerialisation) {
    Json value = Json::object();
    // 0xB4 is a UTF-8 continuation byte with no lead byte before it, so the string is invalid. The
    // test requires only that both writers do not throw; what they put in place of the byte is
    // left open.
    value["Name"] = std::string("Realtek \xB4 Audio");
    EXPECT_NO_THROW(toReportJson(value));
    EXPECT_NO_THROW(toCompactJson(value));
}

} // namespace
} // namespace quelbo
