#include "knowledge/configuration/ssdt_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace quelbo {
namespace {

bool holds(const aml::Bytes& table, const aml::Bytes& term) {
    return std::search(table.begin(), table.end(), term.begin(), term.end()) != table.end();
}

// The embedded controller as the guides have it: a desktop's real EC hidden from macOS and a
// fake one added, a laptop's kept, none added where the real one is already named EC.
TEST(SsdtWriterTest, WritesTheEmbeddedControllerForTheMachine) {
    const struct {
        const char* what;
        bool laptop;
        const char* ec;
        const char* file;
        bool hidesRealEc;
        bool addsFakeEc;
    } cases[] = {
        {"desktop with EC0", false, "\\_SB.PCI0.LPCB.EC0", "SSDT-EC-USBX.aml", true, true},
        {"laptop with EC0", true, "\\_SB.PCI0.LPCB.EC0", "SSDT-EC-USBX.aml", false, true},
        {"desktop without an EC", false, "", "SSDT-EC-USBX.aml", false, true},
        {"real EC named EC", false, "\\_SB.PCI0.LPCB.EC", "SSDT-USBX.aml", false, false},
    };
    for (const auto& c : cases) {
        ConfigPlan plan;
        plan.available = true;
        plan.target.platform = PlanPlatform::CometLake;
        plan.target.laptop = c.laptop;
        plan.ssdts.push_back({"SSDT-EC-USBX-DESKTOP", "", "", false});
        AcpiFacts facts;
        facts.systemDevicesRead = true;
        facts.lpc = "\\_SB.PCI0.LPCB";
        facts.ec = c.ec;
        const SsdtSet set = writeSsdts(plan, facts);
        ASSERT_EQ(set.tables.size(), 1u) << c.what;
        const aml::Bytes& table = set.tables.front().bytes;
        EXPECT_EQ(set.tables.front().fileName, c.file) << c.what;
        EXPECT_EQ(holds(table, aml::scope("\\_SB.PCI0.LPCB.EC0", aml::statusMethod(0x00, 0x0F))),
                  c.hidesRealEc)
            << c.what;
        EXPECT_EQ(holds(table, aml::string("ACID0001")), c.addsFakeEc) << c.what;
        EXPECT_TRUE(holds(table, aml::string("kUSBSleepPowerSupply"))) << c.what;
    }
}

// No AWAC clock among the system devices read: no table; not read: the STAS form, said to be
// unconfirmed; an AWAC clock without a legacy RTC: a fake RTC under the LPC bridge.
TEST(SsdtWriterTest, ChoosesTheAwacTableByTheClocksFound) {
    ConfigPlan plan;
    plan.available = true;
    plan.target.platform = PlanPlatform::CometLake;
    plan.ssdts.push_back({"SSDT-AWAC", "", "", false});
    AcpiFacts facts;
    facts.systemDevicesRead = true;
    facts.rtc = "\\_SB.PCI0.LPCB.RTC";
    EXPECT_TRUE(writeSsdts(plan, facts).tables.empty());
    facts.awac = "\\_SB.AWAC";
    EXPECT_EQ(writeSsdts(plan, facts).tables.at(0).fileName, "SSDT-AWAC.aml");
    facts.rtc.clear();
    EXPECT_EQ(writeSsdts(plan, facts).tables.at(0).fileName, "SSDT-RTC0.aml");
    const SsdtSet unread = writeSsdts(plan, AcpiFacts{});
    EXPECT_EQ(unread.tables.at(0).fileName, "SSDT-AWAC.aml");
    EXPECT_FALSE(unread.tables.at(0).unconfirmed.empty());
}

} // namespace
} // namespace quelbo
