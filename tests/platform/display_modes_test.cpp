#include "platform/display_modes.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace quelbo {
namespace {

TEST(DeviceInstanceIdOfInterface, ReadsTheInstanceIdOutOfTheName) {
    struct Case {
        std::string name;
        std::optional<std::string> id;
    };
    const Case cases[] = {
        {"\\\\?\\DISPLAY#DEL4265#5&1a2b3c4d&0&UID4352#{e6f07b5f-ee97-4a90-b076-33f57bf4eaa7}",
         "DISPLAY\\DEL4265\\5&1a2b3c4d&0&UID4352"},
        // What Wine's virtual display names.
        {"\\\\?\\DISPLAY#Default_Monitor#0000&0000#{E6F07B5F-EE97-4A90-B076-33F57BF4EAA7}",
         "DISPLAY\\Default_Monitor\\0000&0000"},
        // DeviceID asked without the interface name flag: no instance ID in it.
        {"MONITOR\\DEL4265\\{4d36e96e-e325-11ce-bfc1-08002be10318}\\0001", std::nullopt},
        {"\\\\?\\DISPLAY#DEL4265#5&1a2b3c4d&0&UID4352", std::nullopt},
        {"\\\\?\\DISPLAY#{e6f07b5f-ee97-4a90-b076-33f57bf4eaa7}", std::nullopt},
        {"\\\\?\\#{e6f07b5f-ee97-4a90-b076-33f57bf4eaa7}", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(deviceInstanceIdOfInterface(c.name), c.id) << c.name;
    }
}

std::string monitorInterface(const std::string& instance) {
    return "\\\\?\\DISPLAY#" + instance + "#{e6f07b5f-ee97-4a90-b076-33f57bf4eaa7}";
}

TEST(ActiveMonitorModes, GivesEachActiveMonitorItsDisplaysMode) {
    const DisplayMode wide{3440, 1440, 144};
    const DisplayMode full{1920, 1080, 60};
    const std::vector<DisplayOutput> outputs = {
        // Two monitors mirrored onto one display share its mode; one is switched off.
        {"\\\\.\\DISPLAY1",
         true,
         wide,
         {{monitorInterface("AAA0001#1&1&0&UID1"), true},
          {monitorInterface("AAA0002#1&1&0&UID2"), true},
          {monitorInterface("AAA0003#1&1&0&UID3"), false}}},
        // Not part of the desktop, or no mode told: no monitor of it is named.
        {"\\\\.\\DISPLAY2", false, full, {{monitorInterface("BBB0001#1&1&0&UID4"), true}}},
        {"\\\\.\\DISPLAY3", true, std::nullopt, {{monitorInterface("BBB0002#1&1&0&UID5"), true}}},
        // A name without an instance ID in it is passed over; a monitor listed again keeps its
        // first display's mode, whatever the case of its name.
        {"\\\\.\\DISPLAY4",
         true,
         full,
         {{"MONITOR\\CCC0001\\{4d36e96e-e325-11ce-bfc1-08002be10318}\\0000", true},
          {monitorInterface("aaa0001#1&1&0&uid1"), true},
          {monitorInterface("CCC0002#1&1&0&UID6"), true}}},
    };
    const std::vector<MonitorMode> modes = activeMonitorModes(outputs);
    ASSERT_EQ(modes.size(), 3u);
    EXPECT_EQ(modes[0].instanceId, "DISPLAY\\AAA0001\\1&1&0&UID1");
    EXPECT_EQ(modes[0].mode, wide);
    EXPECT_EQ(modes[1].instanceId, "DISPLAY\\AAA0002\\1&1&0&UID2");
    EXPECT_EQ(modes[1].mode, wide);
    EXPECT_EQ(modes[2].instanceId, "DISPLAY\\CCC0002\\1&1&0&UID6");
    EXPECT_EQ(modes[2].mode, full);
}

} // namespace
} // namespace quelbo
