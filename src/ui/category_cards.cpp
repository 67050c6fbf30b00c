#include "ui/category_cards.h"

#include "knowledge/audio_rules.h"
#include "knowledge/compat_rules.h"
#include "knowledge/network_rules.h"
#include "ui/copyable_text.h"
#include "ui/message_bar.h"
#include "ui/style.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <string>

namespace quelbo {

namespace {

constexpr int kTitleGap = 20;
constexpr int kTitlePixelSize = 15;
// Device names wrap within this width rather than push the rest of their line away.
constexpr int kNameMaxWidth = 500;
constexpr int kNameMaxLines = 4;
// The monitor's texts stay within two lines each.
constexpr int kMonitorMaxLines = 2;
constexpr int kEdidWidth = 200;
// A label and its clickable value.
constexpr int kPairGap = 6;
// An empty clickable value still needs room to be clicked.
constexpr int kEmptyValueWidth = 24;

QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

QString qs(const OptText& text) {
    return text ? QString::fromStdString(*text) : QString();
}

CardText* text(const QString& name, const QString& value, const QColor& color = {},
               int maxWidth = 0, int maxLines = 1) {
    auto* label = new CardText(value, color, maxWidth, maxLines);
    label->setObjectName(name);
    return label;
}

CardText* deviceName(const QString& name, const QString& value, const QColor& color = {},
                     int maxLines = kNameMaxLines) {
    return text(name, value, color, kNameMaxWidth, maxLines);
}

// A clickable value of a card, shown whole (the card scrolls sideways when a path is long) and
// never narrower than a click target, also when it is empty.
class CardValue final : public CopyableText {
public:
    CardValue(const QString& value, const CardServices& services)
        : CopyableText(value, services.clipboard, services.diagnostics, services.messageBar) {
        QSizePolicy policy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }

    QSize sizeHint() const override {
        QSize size = CopyableText::sizeHint();
        size.setWidth(std::max(size.width(), kEmptyValueWidth));
        return size;
    }
    QSize minimumSizeHint() const override { return sizeHint(); }
};

CopyableText* copyable(const QString& name, const QString& value, const CardServices& services) {
    auto* widget = new CardValue(value, services);
    widget->setObjectName(name);
    return widget;
}

// One line of an entry: texts left to right, gap apart, centred on each other.
class Line {
public:
    explicit Line(int gap) : layout_(new QHBoxLayout) {
        layout_->setContentsMargins(0, 0, 0, 0);
        layout_->setSpacing(gap);
    }

    Line& add(QWidget* widget) {
        layout_->addWidget(widget, 0, Qt::AlignVCenter);
        return *this;
    }

    // A label and the value it names, closer together than the line's gap.
    Line& addPair(QWidget* label, QWidget* value, int gap = kPairGap) {
        auto* pair = new QHBoxLayout;
        pair->setContentsMargins(0, 0, 0, 0);
        pair->setSpacing(gap);
        pair->addWidget(label, 0, Qt::AlignVCenter);
        pair->addWidget(value, 0, Qt::AlignVCenter);
        layout_->addLayout(pair);
        return *this;
    }

    // Hands the finished line over, keeping its texts at the left.
    QHBoxLayout* take() {
        layout_->addStretch(1);
        return layout_;
    }

private:
    QHBoxLayout* layout_;
};

// An entry: lines stacked without a gap.
QWidget* entry(const QString& name, std::initializer_list<QLayout*> lines) {
    auto* widget = new QWidget;
    widget->setObjectName(name);
    auto* column = new QVBoxLayout(widget);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (QLayout* line : lines) {
        column->addLayout(line);
    }
    return widget;
}

// A card with a title and, 20 units to its right, a column of entries gap apart.
struct TitledCard {
    TitledCard(const QString& title, int entryGap) : content(new QWidget) {
        auto* row = new QHBoxLayout(content);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(kTitleGap);
        const int lines = static_cast<int>(title.count(QLatin1Char('\n'))) + 1;
        CardText* heading = text(QStringLiteral("cardTitle"), title, style::kVerdictBlue, 0, lines);
        QFont font = heading->font();
        font.setPixelSize(kTitlePixelSize);
        font.setBold(true);
        heading->setFont(font);
        row->addWidget(heading, 0, Qt::AlignVCenter);
        column = new QVBoxLayout;
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(entryGap);
        row->addLayout(column);
        row->addStretch(1);
    }

    CategoryCard* finish(const QString& objectName) {
        auto* card = new CategoryCard(content, CategoryCard::Overflow::Sideways);
        card->setObjectName(objectName);
        return card;
    }

    QWidget* content;
    QVBoxLayout* column;
};

// "ACPI Path:" and "PCI Path:" with their clickable values. Either pair is left out when its
// path is missing, unless always is set; then a missing path gives an empty value.
QHBoxLayout* pathLine(const QString& prefix, const OptText& acpiPath, const OptText& pciPath,
                      bool always, const CardServices& services, const QColor& labelColor = {}) {
    Line line(15);
    if (always || acpiPath) {
        line.addPair(
            text(prefix + QStringLiteral("AcpiLabel"), QStringLiteral("ACPI Path:"), labelColor),
            copyable(prefix + QStringLiteral("AcpiPath"), qs(acpiPath), services));
    }
    if (always || pciPath) {
        line.addPair(
            text(prefix + QStringLiteral("PciLabel"), QStringLiteral("PCI Path:"), labelColor),
            copyable(prefix + QStringLiteral("PciPath"), qs(pciPath), services));
    }
    return line.take();
}

} // namespace

CategoryCard* createOperatingSystemCard(const OperatingSystemInfo& system,
                                        const MotherboardInfo* board) {
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(15);
    // Centred: the line is the card's only content.
    row->addStretch(1);
    if (board != nullptr) {
        row->addWidget(text(QStringLiteral("osPlatform"), qs(board->platform)), 0,
                       Qt::AlignVCenter);
    }
    row->addWidget(text(QStringLiteral("osCaption"), qs(system.caption)), 0, Qt::AlignVCenter);
    row->addWidget(text(QStringLiteral("osArchitecture"), qs(system.osArchitecture)), 0,
                   Qt::AlignVCenter);
    row->addStretch(1);
    auto* card = new CategoryCard(content, CategoryCard::Overflow::Sideways);
    card->setObjectName(QStringLiteral("operatingSystemCard"));
    return card;
}

CategoryCard* createCpuCard(const CpuList& cpus) {
    TitledCard card(QStringLiteral("CPU"), 0);
    for (const CpuInfo& cpu : cpus) {
        const QString threads = cpu.numberOfLogicalProcessors
                                    ? QString::number(*cpu.numberOfLogicalProcessors)
                                    : QString();
        Line line(15);
        line.add(text(QStringLiteral("cpuName"), qs(cpu.name)))
            .add(text(QStringLiteral("cpuCodename"), qs(cpu.codename)))
            .add(text(QStringLiteral("cpuCores"), qs(cpuCoreCount(cpu)) + QStringLiteral("核心") +
                                                      threads + QStringLiteral("线程")));
        card.column->addWidget(entry(QStringLiteral("cpuEntry"), {line.take()}));
    }
    // Only the detail tab reads the instruction-set extensions, and only of the first processor.
    if (!cpus.empty() && cpus.front().simdFeatures) {
        const CpuInfo& first = cpus.front();
        Line line(15);
        line.add(text(QStringLiteral("cpuSimd"),
                      QStringLiteral("指令集:  ") + qs(first.simdFeatures)))
            .add(text(QStringLiteral("cpuVirtualization"),
                      QStringLiteral("虚拟化:  ") + (first.virtualizationFirmwareEnabled
                                                         ? QStringLiteral("已启用")
                                                         : QStringLiteral("已关闭"))));
        card.column->addSpacing(3);
        card.column->addWidget(entry(QStringLiteral("cpuSimdLine"), {line.take()}));
    }
    return card.finish(QStringLiteral("cpuCard"));
}

CategoryCard* createMotherboardCard(const MotherboardInfo& board) {
    TitledCard card(QStringLiteral("主板"), 0);
    Line line(15);
    CardText* brand =
        text(QStringLiteral("boardBrand"), QStringLiteral("品牌: ") + qs(boardBrand(board)));
    const std::optional<std::string> localName = boardBrandLocalName(board);
    if (localName && !localName->empty()) {
        line.addPair(brand,
                     text(QStringLiteral("boardBrandLocalName"),
                          QStringLiteral("(") + qs(*localName) + QStringLiteral(")")),
                     3);
    } else {
        line.add(brand);
    }
    if (!board.product.empty()) {
        line.add(
            text(QStringLiteral("boardProduct"), QStringLiteral("型号: ") + qs(board.product)));
    }
    line.add(text(QStringLiteral("boardChipset"), QStringLiteral("芯片组: ") + qs(board.chipset)));
    card.column->addWidget(entry(QStringLiteral("boardEntry"), {line.take()}));
    return card.finish(QStringLiteral("motherboardCard"));
}

CategoryCard* createMonitorCard(const MonitorList& monitors, const CardServices& services) {
    TitledCard card(QStringLiteral("显示器"), 6);
    for (const auto& [name, monitor] : monitors) {
        QString resolution = QStringLiteral("分辨率: ") + qs(monitor.resolution);
        if (monitor.currentRefreshRate) {
            resolution +=
                QStringLiteral(" @ ") + qs(monitor.currentRefreshRate) + QStringLiteral(" Hz");
        }
        if (monitor.size) {
            resolution += QStringLiteral(" (") + qs(monitor.size) + QStringLiteral("英寸)");
        }
        Line first(15);
        first
            .add(deviceName(QStringLiteral("monitorName"), QStringLiteral("型号: ") + qs(name), {},
                            kMonitorMaxLines))
            .add(text(QStringLiteral("monitorConnector"),
                      QStringLiteral("接口类型: ") + qs(monitor.connectorType), {}, 0,
                      kMonitorMaxLines))
            .add(text(QStringLiteral("monitorResolution"), resolution, {}, 0, kMonitorMaxLines));
        Line second(15);
        second.add(text(QStringLiteral("monitorGpu"),
                        QStringLiteral("连接显卡: ") + qs(monitor.connectedGpu), {}, 0,
                        kMonitorMaxLines));
        if (monitor.edid) {
            CopyableText* edid =
                copyable(QStringLiteral("monitorEdid"), qs(monitor.edid->strEdid), services);
            edid->setFixedWidth(kEdidWidth);
            second.addPair(text(QStringLiteral("monitorEdidLabel"), QStringLiteral("EDID:  ")),
                           edid, 0);
        }
        card.column->addWidget(
            entry(QStringLiteral("monitorEntry"), {first.take(), second.take()}));
    }
    return card.finish(QStringLiteral("monitorCard"));
}

CategoryCard* createMemoryCard(const MemoryList& modules) {
    TitledCard card(QStringLiteral("内存"), 0);
    for (const MemoryModule& module : modules) {
        const QString speed =
            module.configuredClockSpeed ? QString::number(*module.configuredClockSpeed) : QString();
        Line line(10);
        line.add(text(QStringLiteral("memoryCapacity"),
                      QString::number(memoryCapacityGb(module)) + QStringLiteral("G")))
            .add(text(QStringLiteral("memoryType"), qs(memoryTypeName(module))))
            .add(text(QStringLiteral("memorySpeed"), speed + QStringLiteral("MHz")))
            .add(text(QStringLiteral("memoryManufacturer"), qs(module.manufacturer)))
            .add(text(QStringLiteral("memoryLocator"), qs(module.deviceLocator)));
        card.column->addWidget(entry(QStringLiteral("memoryEntry"), {line.take()}));
    }
    return card.finish(QStringLiteral("memoryCard"));
}

CategoryCard* createDiskCard(const DiskList& disks) {
    TitledCard card(QStringLiteral("硬盘"), 0);
    for (const DiskInfo& disk : disks) {
        const QColor color = isDiskSupported(disk) ? QColor() : style::kVerdictRed;
        const bool needsAhci = needsAhciMode(disk);
        QString interface = QStringLiteral("接口：") + qs(disk.busType);
        if (needsAhci) {
            interface += QStringLiteral("(需开启AHCI)");
        }
        Line line(15);
        line.add(deviceName(QStringLiteral("diskName"), qs(disk.friendlyName), color))
            .add(text(QStringLiteral("diskMediaType"),
                      QStringLiteral("类型: ") + qs(disk.mediaType), color))
            .add(text(QStringLiteral("diskSize"),
                      QStringLiteral("可用: ") + qs(formatDiskSize(disk.size)), color))
            .add(text(QStringLiteral("diskInterface"), interface,
                      needsAhci ? style::kVerdictRed : color));
        card.column->addWidget(entry(QStringLiteral("diskEntry"), {line.take()}));
    }
    return card.finish(QStringLiteral("diskCard"));
}

CategoryCard* createStorageControllerCard(const StorageControllerList& controllers,
                                          const CardServices& services) {
    TitledCard card(QStringLiteral(" 存储\n控制器"), 6);
    for (const auto& [name, controller] : controllers) {
        Line first(15);
        first.add(deviceName(QStringLiteral("controllerName"), qs(name).trimmed()))
            .add(text(QStringLiteral("controllerDeviceId"),
                      QStringLiteral("设备ID: ") + qs(controller.deviceId)));
        card.column->addWidget(
            entry(QStringLiteral("controllerEntry"),
                  {first.take(), pathLine(QStringLiteral("controller"), controller.acpiPath,
                                          controller.pciPath, true, services)}));
    }
    return card.finish(QStringLiteral("storageControllerCard"));
}

CategoryCard* createGpuCard(const GpuList& gpus, const CardServices& services) {
    TitledCard card(QStringLiteral("显卡"), 6);
    for (const auto& [name, gpu] : gpus) {
        const QColor color = isGpuSupported(gpu) ? QColor() : style::kVerdictRed;
        Line first(15);
        first.add(deviceName(QStringLiteral("gpuName"), qs(name), color))
            .add(text(QStringLiteral("gpuDeviceId"), QStringLiteral("设备ID:  ") + qs(gpu.deviceId),
                      color))
            .add(text(QStringLiteral("gpuCodename"),
                      QStringLiteral("核心代号: ") + qs(gpu.codename), color))
            .add(text(QStringLiteral("gpuType"), qs(gpu.deviceType), color));
        card.column->addWidget(
            entry(QStringLiteral("gpuEntry"),
                  {first.take(), pathLine(QStringLiteral("gpu"), gpu.acpiPath, gpu.pciPath, false,
                                          services, color)}));
    }
    return card.finish(QStringLiteral("gpuCard"));
}

CategoryCard* createNetworkCard(const NetworkList& adapters, const CardServices& services) {
    TitledCard card(QStringLiteral("网卡"), 5);
    for (const auto& [name, adapter] : adapters) {
        Line first(15);
        first.add(deviceName(QStringLiteral("networkName"), qs(name)))
            .add(text(QStringLiteral("networkDeviceId"),
                      QStringLiteral("设备ID: ") + qs(adapter.deviceId)))
            .add(text(QStringLiteral("networkKind"), qs(networkKindLabel(adapter, name))));
        QWidget* block = entry(QStringLiteral("networkBlock"),
                               {first.take(), pathLine(QStringLiteral("network"), adapter.acpiPath,
                                                       adapter.pciPath, false, services)});
        auto* widget = new QWidget;
        widget->setObjectName(QStringLiteral("networkEntry"));
        auto* row = new QHBoxLayout(widget);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(30);
        row->addWidget(block, 0, Qt::AlignVCenter);
        const NetWorkType driver = networkDriverOf(adapter);
        if (driver != NetWorkType::nil) {
            row->addWidget(
                text(QStringLiteral("networkDriver"),
                     QString::fromUtf8(netWorkTypeName(driver).data(),
                                       static_cast<qsizetype>(netWorkTypeName(driver).size())),
                     style::kVerdictGreen),
                0, Qt::AlignVCenter);
        }
        row->addStretch(1);
        card.column->addWidget(widget);
    }
    return card.finish(QStringLiteral("networkCard"));
}

CategoryCard* createAudioCard(const AudioList& devices, const CardServices& services) {
    TitledCard card(QStringLiteral("声卡"), 6);
    for (const auto& [name, device] : devices) {
        Line first(15);
        first.add(deviceName(QStringLiteral("audioName"), qs(name)))
            .add(text(QStringLiteral("audioDeviceId"),
                      QStringLiteral("设备ID: ") + qs(device.deviceId)))
            .add(text(QStringLiteral("audioCodec"),
                      QStringLiteral("型号: ") + qs(audioCodecLabel(device))));
        card.column->addWidget(
            entry(QStringLiteral("audioEntry"),
                  {first.take(), pathLine(QStringLiteral("audio"), device.acpiPath, device.pciPath,
                                          false, services)}));
    }
    return card.finish(QStringLiteral("audioCard"));
}

CategoryCard* createBluetoothCard(const BluetoothList& adapters, const CardServices& services) {
    TitledCard card(QStringLiteral("蓝牙"), 6);
    for (const auto& [name, adapter] : adapters) {
        Line first(15);
        first.add(deviceName(QStringLiteral("bluetoothName"), qs(name)));
        // Most adapters' makers are known; an unknown one leaves no empty gap behind.
        const std::string vendor = bluetoothVendorLabel(adapter);
        if (!vendor.empty()) {
            first.add(text(QStringLiteral("bluetoothVendor"), qs(vendor)));
        }
        first.add(text(QStringLiteral("bluetoothDeviceId"),
                       QStringLiteral("设备ID:  ") + qs(adapter.deviceId)));
        card.column->addWidget(
            entry(QStringLiteral("bluetoothEntry"),
                  {first.take(), pathLine(QStringLiteral("bluetooth"), adapter.acpiPath,
                                          adapter.pciPath, true, services)}));
    }
    return card.finish(QStringLiteral("bluetoothCard"));
}

CategoryCard* createSystemDevicesCard(const PnpDevice& timer, const CardServices& services) {
    TitledCard card(QStringLiteral("系统设备"), 0);
    Line line(6);
    line.add(text(QStringLiteral("hpetName"), qs(timer.name)))
        .add(text(QStringLiteral("hpetAcpiLabel"), QStringLiteral("ACPI Path:")))
        .add(copyable(QStringLiteral("hpetAcpiPath"), qs(timer.acpiPath), services));
    card.column->addWidget(entry(QStringLiteral("hpetEntry"), {line.take()}));
    return card.finish(QStringLiteral("systemDevicesCard"));
}

} // namespace quelbo
