#include "knowledge/configuration/ssdt_writer.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace quelbo {

using aml::Bytes;

namespace {

constexpr std::string_view kCheckInDeviceManager =
    "在 Windows 设备管理器中打开该设备的属性 → 详细信息 → \"BIOS 设备名称\" 核对";

// Externals sit in If (Zero), as the ACPI compiler puts them: an interpreter never runs them,
// and an old one that does not know the opcode never sees it.
Bytes externals(const std::vector<Bytes>& declarations) {
    return declarations.empty() ? Bytes() : aml::ifThen(aml::integer(0), aml::join(declarations));
}

// A method answering macOS's property query as _DSM does: Arg2 = 0 asks which functions exist
// (function 0 and 1: Buffer {0x03}), otherwise the properties.
Bytes propertiesMethod(std::string_view name, const Bytes& properties) {
    return aml::method(name, 4,
                       aml::join({aml::ifThen(aml::lEqual(aml::arg(2), aml::integer(0)),
                                              aml::returnValue(aml::buffer({0x03}))),
                                  aml::returnValue(properties)}));
}

Bytes propertiesDsm(const Bytes& properties) {
    return propertiesMethod("_DSM", properties);
}

// If (CondRefOf (first)) { body (first) } Else { If (CondRefOf (second)) ... }: the body for
// the first of the paths the firmware has, and for no other.
template <typename Paths, typename Body>
Bytes forFirstPresent(const Paths& paths, const Body& body) {
    // Built from the last path back, so that each one's Else holds the ones after it.
    Bytes chain;
    for (auto it = std::rbegin(paths); it != std::rend(paths); ++it) {
        Bytes step = aml::ifThen(aml::condRefOf(*it), body(*it));
        chain = chain.empty() ? step : aml::join({step, aml::elseDo(chain)});
    }
    return chain;
}

std::string lpcPath(const ConfigPlan& plan, const AcpiFacts& facts,
                    std::vector<std::string>& notes) {
    if (!facts.lpc.empty()) {
        return facts.lpc;
    }
    const std::string usual = plan.target.amd ? "\\_SB.PCI0.SBRG" : "\\_SB.PCI0.LPCB";
    notes.push_back("LPC 桥的 ACPI 路径没有检测到, 用了常见的 " + usual + " (未经确认; " +
                    std::string(kCheckInDeviceManager) + ": PCI 00:1F.0 的 LPC 控制器)");
    return usual;
}

// ---- The tables ----

// plugin-type on the first processor object, whichever of the firmware's usual names it has:
// each candidate is tried in turn and only the first one present gets the method. A Device-
// declared processor (ACPI0007) takes it as a Processor object does.
SsdtFile plugTable() {
    static constexpr std::array<std::string_view, 9> kCandidates = {
        "\\_PR_.CPU0", "\\_PR_.PR00", "\\_SB_.PR00",      "\\_SB_.CPU0",     "\\_PR_.CP00",
        "\\_PR_.C000", "\\_PR_.P000", "\\_SB_.SCK0.CP00", "\\_SB_.SCK0.PR00"};
    std::vector<Bytes> declarations;
    for (const std::string_view candidate : kCandidates) {
        declarations.push_back(aml::external(candidate, aml::ObjectType::Any));
    }
    const Bytes pmpm =
        propertiesMethod("\\PMPM", aml::package({aml::string("plugin-type"), aml::integer(1)}));
    const Bytes chain = forFirstPresent(kCandidates, [](std::string_view cpu) {
        const Bytes kind = aml::objectTypeOf(cpu);
        return aml::ifThen(
            aml::lOr(aml::lEqual(kind, aml::integer(0x0C)), aml::lEqual(kind, aml::integer(0x06))),
            aml::scope(cpu, aml::ifThen(aml::darwin(),
                                        aml::method("_DSM", 4,
                                                    aml::returnValue(aml::call(
                                                        "\\PMPM", {aml::arg(0), aml::arg(1),
                                                                   aml::arg(2), aml::arg(3)}))))));
    });
    SsdtFile file{"SSDT-PLUG.aml",
                  aml::ssdt("CpuPlug", 0x3000, aml::join({externals(declarations), pmpm, chain})),
                  "plugin-type=1 on the first processor (XCPM)",
                  {}};
    file.unconfirmed.push_back(
        "处理器的 ACPI 名称 Windows 不提供: SSDT-PLUG 依次尝试常见的 \\_PR_.CPU0、\\_PR_.PR00、"
        "\\_SB_.PR00 等九个名称, 只给找到的第一个加上 plugin-type (" +
        std::string(kCheckInDeviceManager) + ": 处理器)");
    return file;
}

// Processor objects of their own for processors the firmware declares as ACPI0007 devices,
// plugin-type on the first (hybrid Intel processors).
SsdtFile plugAltTable(int threads) {
    const int count = std::clamp(threads > 0 ? threads : 64, 1, 64);
    Bytes body;
    for (int n = 0; n < count; ++n) {
        char name[5];
        name[0] = 'C';
        name[1] = 'P';
        name[2] = "0123456789ABCDEF"[(n >> 4) & 0xF];
        name[3] = "0123456789ABCDEF"[n & 0xF];
        name[4] = '\0';
        Bytes inner = aml::join({aml::nameObject("_HID", aml::string("ACPI0007")),
                                 aml::nameObject("_UID", aml::integer(static_cast<unsigned>(n))),
                                 aml::statusMethod(0x0F, 0x00)});
        if (n == 0) {
            const Bytes dsm =
                propertiesDsm(aml::package({aml::string("plugin-type"), aml::integer(1)}));
            inner.insert(inner.end(), dsm.begin(), dsm.end());
        }
        const Bytes cpu =
            aml::processor(name, static_cast<std::uint8_t>(n), 0x00000510, 0x06, inner);
        body.insert(body.end(), cpu.begin(), cpu.end());
    }
    SsdtFile file{"SSDT-PLUG-ALT.aml",
                  aml::ssdt("CpuPlugA", 0x3000, aml::scope("\\_SB", body)),
                  "Processor objects for ACPI0007 processors, plugin-type on CP00",
                  {}};
    if (threads <= 0) {
        file.unconfirmed.push_back("线程数没有检测到, SSDT-PLUG-ALT 按 64 个处理器写");
    }
    return file;
}

Bytes usbxDevice() {
    return aml::scope(
        "\\_SB",
        aml::device(
            "USBX",
            aml::join({aml::nameObject("_ADR", aml::integer(0)),
                       propertiesDsm(aml::package(
                           {aml::string("kUSBSleepPowerSupply"), aml::integer(0x13EC),
                            aml::string("kUSBSleepPortCurrentLimit"), aml::integer(0x0834),
                            aml::string("kUSBWakePowerSupply"), aml::integer(0x13EC),
                            aml::string("kUSBWakePortCurrentLimit"), aml::integer(0x0834)})),
                       aml::statusMethod(0x0F, 0x00)})));
}

// The fake EC macOS expects (and USBX from Skylake on and on AMD). A desktop's real EC is hidden
// from macOS; a laptop keeps it for its battery and keys. A real EC already named EC needs no
// fake one.
SsdtFile ecTable(const ConfigPlan& plan, const AcpiFacts& facts, bool usbx) {
    std::vector<std::string> notes;
    const std::string lpc = lpcPath(plan, facts, notes);
    const bool realNamedEc =
        !facts.ec.empty() && (facts.ec.ends_with(".EC") || facts.ec.ends_with(".EC__"));
    std::vector<Bytes> declarations{aml::external(lpc, aml::ObjectType::Device)};
    Bytes body;
    if (!realNamedEc) {
        if (!facts.ec.empty() && !plan.target.laptop) {
            declarations.push_back(aml::external(facts.ec, aml::ObjectType::Device));
            const Bytes hide = aml::scope(facts.ec, aml::statusMethod(0x00, 0x0F));
            body.insert(body.end(), hide.begin(), hide.end());
            notes.push_back("台式机的真 EC (" + facts.ec +
                            ") 在 macOS 中隐藏; 若它在 DSDT 中已有 _STA, 表会加载失败, 此时改用"
                            "笔记本版 (只加假 EC) (未经确认)");
        }
        const Bytes fake = aml::scope(
            lpc, aml::device("EC", aml::join({aml::nameObject("_HID", aml::string("ACID0001")),
                                              aml::statusMethod(0x0F, 0x00)})));
        body.insert(body.end(), fake.begin(), fake.end());
    }
    if (usbx) {
        const Bytes u = usbxDevice();
        body.insert(body.end(), u.begin(), u.end());
    }
    if (facts.ec.empty() && !facts.systemDevicesRead) {
        notes.push_back("没有读到系统设备, 不知道是否有真 EC (PNP0C09); 只添加了假 EC (未经确认)");
    }
    const std::string fileName =
        realNamedEc ? "SSDT-USBX.aml" : (usbx ? "SSDT-EC-USBX.aml" : "SSDT-EC.aml");
    SsdtFile file{
        fileName,
        aml::ssdt(usbx ? "SsdtECUX" : "SsdtEC", 0x1000, aml::join({externals(declarations), body})),
        realNamedEc ? "USB power properties (the real EC is already named EC)"
                    : std::string("Fake EC") + (usbx ? " and USB power properties" : ""),
        notes};
    return file;
}

// AWAC: where the firmware has an AWAC clock and a legacy RTC that STAS switches on, STAS = 1
// under macOS; where it has no legacy RTC, a fake one under the LPC bridge.
std::optional<SsdtFile> awacTable(const ConfigPlan& plan, const AcpiFacts& facts,
                                  std::vector<std::string>& manual) {
    if (facts.systemDevicesRead && facts.awac.empty()) {
        manual.push_back("SSDT-AWAC: 系统设备中没有 AWAC 时钟 (ACPI000E), 不需要这张表");
        return std::nullopt;
    }
    std::vector<std::string> notes;
    if (!facts.systemDevicesRead || !facts.rtc.empty()) {
        if (!facts.systemDevicesRead) {
            notes.push_back("没有读到系统设备: 按常见情况写 STAS 方式, 需要 DSDT 中有 AWAC 设备与 "
                            "STAS 变量 (未经确认)");
        } else {
            notes.push_back(
                "AWAC 方式要求 DSDT 用 STAS 变量在两个时钟间切换; DSDT 没有 STAS 时改用 "
                "SSDT-RTC0 (未经确认)");
        }
        const Bytes body = aml::join(
            {externals({aml::external("\\STAS", aml::ObjectType::Integer)}),
             aml::scope("\\_SB", aml::ifThen(aml::darwin(),
                                             aml::store(aml::integer(1), aml::name("\\STAS"))))});
        return SsdtFile{"SSDT-AWAC.aml", aml::ssdt("AWAC", 0, body),
                        "Legacy RTC instead of AWAC (STAS)", notes};
    }
    const std::string lpc = lpcPath(plan, facts, notes);
    const Bytes crs = aml::buffer({0x47, 0x01, 0x70, 0x00, 0x70, 0x00, 0x01, 0x08, // IO 0x70, 8
                                   0x22, 0x00, 0x01,                               // IRQ 8
                                   0x79, 0x00});
    const Bytes body = aml::join(
        {externals({aml::external(lpc, aml::ObjectType::Device)}),
         aml::scope(lpc,
                    aml::device("RTC0", aml::join({aml::nameObject("_HID", aml::eisaId("PNP0B00")),
                                                   aml::nameObject("_CRS", crs),
                                                   aml::statusMethod(0x0F, 0x00)})))});
    return SsdtFile{"SSDT-RTC0.aml", aml::ssdt("RTC0", 0, body), "Fake RTC beside the AWAC clock",
                    notes};
}

SsdtFile pmcTable(const ConfigPlan& plan, const AcpiFacts& facts) {
    std::vector<std::string> notes;
    const std::string lpc = lpcPath(plan, facts, notes);
    const Bytes crs = aml::buffer(
        {0x86, 0x09, 0x00, 0x01, 0x00, 0x00, 0x00, 0xFE, 0x00, 0x00, 0x01, 0x00, 0x79, 0x00});
    const Bytes body = aml::join(
        {externals({aml::external(lpc, aml::ObjectType::Device)}),
         aml::scope(lpc,
                    aml::device("PMCR", aml::join({aml::nameObject("_HID", aml::eisaId("APP9876")),
                                                   aml::statusMethod(0x0B, 0x00),
                                                   aml::nameObject("_CRS", crs)})))});
    return {"SSDT-PMC.aml", aml::ssdt("PMCR", 0x1000, body), "Native NVRAM on true 300-series",
            notes};
}

SsdtFile rhubTable(const AcpiFacts& facts) {
    std::vector<std::string> candidates;
    std::vector<std::string> notes;
    if (!facts.xhci.empty()) {
        candidates.push_back(facts.xhci + ".RHUB");
    } else {
        notes.push_back("USB 控制器的 ACPI 路径没有检测到, 依次尝试 XHC_、XHCI、XHC1 (未经确认)");
        for (const char* usual :
             {"\\_SB.PCI0.XHC_.RHUB", "\\_SB.PCI0.XHCI.RHUB", "\\_SB.PCI0.XHC1.RHUB"}) {
            candidates.push_back(usual);
        }
    }
    std::vector<Bytes> declarations;
    for (const std::string& candidate : candidates) {
        declarations.push_back(aml::external(candidate, aml::ObjectType::Device));
    }
    const Bytes chain = forFirstPresent(candidates, [](const std::string& rhub) {
        return aml::scope(rhub, aml::statusMethod(0x00, 0x0F));
    });
    notes.push_back("RHUB 在 DSDT 中已有 _STA 时这张表会加载失败 (未经确认)");
    return {"SSDT-RHUB.aml",
            aml::ssdt("RhubOff", 0x1000, aml::join({externals(declarations), chain})),
            "USB root hub off in macOS, ports rebuilt", notes};
}

// The backlight's _UID tells WhateverGreen the panel's PWM range, by the iGPU's generation.
int pnlfUid(const ConfigPlan& plan, const std::string& igpuDeviceId) {
    static constexpr std::string_view kCoffee[] = {
        "3E9B", "3EA5", "3E92", "3E91", "3EA0", "3EA6", "3E98", "9BC8", "9BC5",
        "9BC4", "FF05", "8A70", "8A71", "8A51", "8A5C", "8A5D", "8A52", "8A53",
        "8A56", "8A5A", "8A5B", "9B41", "9B21", "9BCA", "9BA4"};
    static constexpr std::string_view kSandyIvy[] = {"010B", "0102", "0106", "1106", "1601", "0116",
                                                     "0126", "0112", "0122", "0152", "0156", "0162",
                                                     "0166", "016A", "0046", "0042"};
    static constexpr std::string_view kHaswell[] = {
        "0D26", "0A26", "0D22", "0412", "0416", "0A16", "0A1E", "0A2E", "041E", "041A", "0BD1",
        "0BD2", "0BD3", "1606", "160E", "1616", "161E", "1626", "1622", "1612", "162B"};
    const std::string device = igpuDeviceId.size() == 9 ? igpuDeviceId.substr(5) : std::string();
    const auto in = [&device](const auto& list) {
        return std::find(std::begin(list), std::end(list), device) != std::end(list);
    };
    if (in(kCoffee)) {
        return 19;
    }
    if (in(kSandyIvy)) {
        return 14;
    }
    if (in(kHaswell)) {
        return 15;
    }
    switch (plan.target.platform) {
    case PlanPlatform::SandyBridge:
    case PlanPlatform::IvyBridge:
        return 14;
    case PlanPlatform::Haswell:
    case PlanPlatform::Broadwell:
        return 15;
    case PlanPlatform::CoffeeLake:
    case PlanPlatform::CometLake:
    case PlanPlatform::IceLake:
        return 19;
    default:
        return 16;
    }
}

SsdtFile pnlfTable(const ConfigPlan& plan, const AcpiFacts& facts) {
    std::vector<std::string> notes;
    std::string igpu = facts.igpu;
    if (igpu.empty()) {
        igpu = "\\_SB.PCI0.GFX0";
        notes.push_back("核显的 ACPI 路径没有检测到, 用了常见的 \\_SB.PCI0.GFX0 (未经确认; " +
                        std::string(kCheckInDeviceManager) + ": 显示适配器)");
    }
    const int uid = pnlfUid(plan, facts.igpuDeviceId);
    const Bytes body = aml::join(
        {externals({aml::external(igpu, aml::ObjectType::Device)}),
         aml::scope(
             igpu, aml::device(
                       "PNLF",
                       aml::join({aml::nameObject("_ADR", aml::integer(0)),
                                  aml::nameObject("_HID", aml::eisaId("APP0002")),
                                  aml::nameObject("_CID", aml::string("backlight")),
                                  aml::nameObject("_UID", aml::integer(static_cast<unsigned>(uid))),
                                  aml::statusMethod(0x0B, 0x00)})))});
    return {"SSDT-PNLF.aml", aml::ssdt("PNLF", 0, body),
            "Backlight device, _UID " + std::to_string(uid), notes};
}

// The laptop's unsupported dGPU powered off under macOS through its own _OFF method.
std::optional<SsdtFile> dgpuOffTable(const std::string& path, std::vector<std::string>& manual) {
    if (!aml::validName(path) || !path.starts_with('\\')) {
        manual.push_back("SSDT-dGPU-Off: 独立显卡的 ACPI 路径没有检测到, 无法生成; 用 -wegnoegpu "
                         "隐藏它, 或按 Dortania 的方法手工制作");
        return std::nullopt;
    }
    const std::string off = path + "._OFF";
    const Bytes init = aml::method(
        "_INI", 0, aml::ifThen(aml::darwin(), aml::ifThen(aml::condRefOf(off), aml::call(off))));
    const Bytes body = aml::join(
        {externals({aml::external(off, aml::ObjectType::Method, 0)}),
         aml::device("\\RMD1", aml::join({aml::nameObject("_HID", aml::string("RMD10000")),
                                          aml::statusMethod(0x0F, 0x00), init}))});
    return SsdtFile{"SSDT-dGPU-Off.aml",
                    aml::ssdt("dGPU-Off", 0, body),
                    "Unsupported dGPU powered off under macOS",
                    {"独立显卡的 _OFF 方法在 " + path +
                     " 下 (Optimus 笔记本的常见方式); 没有 _OFF "
                     "的机器这张表什么也不做 (未经确认)"}};
}

SsdtFile uncTable() {
    const Bytes body = aml::join(
        {externals({aml::external("\\_SB.UNC0", aml::ObjectType::Device),
                    aml::external("\\PRBM", aml::ObjectType::Integer)}),
         aml::scope("\\_SB.UNC0",
                    aml::method("_INI", 0,
                                aml::ifThen(aml::darwin(),
                                            aml::store(aml::integer(0), aml::name("\\PRBM")))))});
    return {"SSDT-UNC.aml",
            aml::ssdt("UNC", 0, body),
            "Non-existent uncore bridges off",
            {"X79/X99 的 uncore 桥按常见的 \\_SB.UNC0 与 PRBM 写 (未经确认)"}};
}

SsdtFile imeiTable(const AcpiFacts& facts) {
    const std::string root = facts.pciRoot.empty() ? "\\_SB.PCI0" : facts.pciRoot;
    const std::string imei = root + ".IMEI";
    const std::string heci = root + ".HECI";
    const std::string mei = root + ".MEI";
    const Bytes body = aml::join(
        {externals({aml::external(root, aml::ObjectType::Device)}),
         aml::ifThen(
             aml::lAnd(aml::lNot(aml::condRefOf(imei)),
                       aml::lAnd(aml::lNot(aml::condRefOf(heci)), aml::lNot(aml::condRefOf(mei)))),
             aml::scope(root,
                        aml::device("IMEI", aml::nameObject("_ADR", aml::integer(0x00160000)))))});
    return {"SSDT-IMEI.aml",
            aml::ssdt("SsdtIMEI", 0, body),
            "IMEI device for a mixed Sandy/Ivy Bridge chipset",
            {}};
}

SsdtFile xosiTable() {
    static constexpr std::string_view kWindows[] = {
        "Windows 2001",      "Windows 2001.1",
        "Windows 2001 SP1",  "Windows 2001 SP2",
        "Windows 2001 SP3",  "Windows 2006",
        "Windows 2006 SP1",  "Windows 2009",
        "Windows 2012",      "Windows 2013",
        "Windows 2015",      "Windows 2016",
        "Windows 2017",      "Windows 2018",
        "Windows 2019",      "Windows 2020",
        "Windows 2021",      "Microsoft Windows NT",
        "Microsoft Windows", "Microsoft WindowsME: Millennium Edition"};
    std::vector<Bytes> names;
    for (const std::string_view windows : kWindows) {
        names.push_back(aml::string(windows));
    }
    // Match (Local0, MEQ, Arg0, MTR, Zero, Zero)
    const Bytes match = aml::join(
        {{0x89}, aml::local(0), {0x01}, aml::arg(0), {0x00}, aml::integer(0), aml::integer(0)});
    const Bytes body = aml::method(
        "\\XOSI", 1,
        aml::join({aml::store(aml::package(names), aml::local(0)),
                   aml::ifThen(aml::darwin(), aml::returnValue(aml::lNotEqual(match, aml::ones()))),
                   aml::elseDo(aml::returnValue(aml::call("_OSI", {aml::arg(0)})))}));
    return {"SSDT-XOSI.aml",
            aml::ssdt("XOSI", 0x1000, body),
            "_OSI answers as Windows under macOS (with the _OSI to XOSI patch)",
            {"XOSI 需要 ACPI → Patch 中的 _OSI → XOSI 改名 (已写入); 用得过多会影响 Windows 启动"}};
}

} // namespace

SsdtSet writeSsdts(const ConfigPlan& plan, const AcpiFacts& facts) {
    SsdtSet set;
    if (!plan.available) {
        return set;
    }
    for (const PlanItem& item : plan.ssdts) {
        const std::string& n = item.name;
        if (n == "SSDT-PLUG") {
            set.tables.push_back(plugTable());
        } else if (n == "SSDT-PLUG-ALT") {
            set.tables.push_back(plugAltTable(plan.target.threads));
        } else if (n.starts_with("SSDT-EC")) {
            set.tables.push_back(ecTable(plan, facts, n.find("USBX") != std::string::npos));
        } else if (n == "SSDT-AWAC") {
            if (auto table = awacTable(plan, facts, set.manual)) {
                set.tables.push_back(std::move(*table));
            }
        } else if (n == "SSDT-PMC") {
            set.tables.push_back(pmcTable(plan, facts));
        } else if (n == "SSDT-RHUB") {
            set.tables.push_back(rhubTable(facts));
        } else if (n == "SSDT-PNLF") {
            set.tables.push_back(pnlfTable(plan, facts));
        } else if (n.starts_with("SSDT-dGPU-Off")) {
            const std::size_t open = n.find('(');
            const std::size_t close = n.rfind(')');
            const std::string path = open != std::string::npos && close > open
                                         ? n.substr(open + 1, close - open - 1)
                                         : std::string();
            // One table turns off one card: a second unsupported dGPU keeps -wegnoegpu.
            const bool written =
                std::any_of(set.tables.begin(), set.tables.end(),
                            [](const SsdtFile& f) { return f.fileName == "SSDT-dGPU-Off.aml"; });
            if (written) {
                set.manual.push_back(n +
                                     ": 只为第一块独立显卡生成了断电表, 这块由 -wegnoegpu 隐藏");
            } else if (auto table = dgpuOffTable(path, set.manual)) {
                set.tables.push_back(std::move(*table));
            }
        } else if (n == "SSDT-UNC") {
            set.tables.push_back(uncTable());
        } else if (n == "SSDT-IMEI") {
            set.tables.push_back(imeiTable(facts));
        } else if (n == "SSDT-XOSI") {
            set.tables.push_back(xosiTable());
            set.needsXosiPatch = true;
        } else if (n.starts_with("CPU-PM")) {
            set.manual.push_back(
                "SSDT-PM (CPU-PM): 安装 macOS 后用 ssdtPRGen.sh 为这颗处理器生成, "
                "放入 EFI/OC/ACPI 并加到 ACPI → Add; 在此之前 ACPI → Delete 中删除 "
                "CpuPm 与 Cpu0Ist 两项已开启");
        } else {
            set.manual.push_back(n + ": Quelbo 不生成这张表, " + item.reason +
                                 "; 需要时按 Dortania 的 Getting Started With ACPI 制作, 放入 "
                                 "EFI/OC/ACPI 并加到 ACPI → Add");
        }
    }
    return set;
}

} // namespace quelbo
