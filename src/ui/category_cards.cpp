#include "ui/category_cards.h"

#include "detection/efi_writer.h"
#include "platform/files.h"
#include "platform/folder_picker.h"
#include "presentation/advice_view.h"
#include "presentation/presenter.h"
#include "ui/copyable_text.h"
#include "ui/message_bar.h"
#include "ui/style.h"

#include <QDir>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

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

QColor colourOf(Tone tone) {
    switch (tone) {
    case Tone::Normal:
        break;
    case Tone::Blue:
        return style::kVerdictBlue;
    case Tone::Red:
        return style::kVerdictRed;
    case Tone::Green:
        return style::kVerdictGreen;
    }
    return {};
}

CardText* text(const QString& name, const QString& value, const QColor& color = {},
               int maxWidth = 0, int maxLines = 1) {
    auto* label = new CardText(value, color, maxWidth, maxLines);
    label->setObjectName(name);
    return label;
}

// How a card shows the texts of its entries: device names wrap within a width.
struct TextStyle {
    int nameMaxLines = 0; // 0: the name is an ordinary text
    int maxLines = 1;
};

CardText* fieldText(const QString& prefix, const Field& field, TextStyle style = {}) {
    const bool isName = field.key == "Name" && style.nameMaxLines > 0;
    return text(prefix + qs(field.key), qs(field.text()), colourOf(field.tone),
                isName ? kNameMaxWidth : 0, isName ? style.nameMaxLines : style.maxLines);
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

// "AcpiPath" is labelled by "AcpiLabel", "Edid" by "EdidLabel".
QString copyLabelName(const QString& prefix, const CopyValue& copy) {
    QString key = qs(copy.key);
    if (key.endsWith(QStringLiteral("Path"))) {
        key.chop(4);
    }
    return prefix + key + QStringLiteral("Label");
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

    // The texts of the fields in order, a field attached to the one before it 3 units away.
    // Fields of the skipped keys are not shown.
    Line& addFields(const QString& prefix, const std::vector<Field>& fields, TextStyle style = {},
                    std::initializer_list<std::string_view> skipped = {}) {
        for (std::size_t i = 0; i < fields.size(); ++i) {
            const Field& field = fields[i];
            if (std::find(skipped.begin(), skipped.end(), field.key) != skipped.end()) {
                continue;
            }
            CardText* widget = fieldText(prefix, field, style);
            if (i + 1 < fields.size() && fields[i + 1].attached) {
                addPair(widget, fieldText(prefix, fields[i + 1], style), 3);
                ++i;
            } else {
                add(widget);
            }
        }
        return *this;
    }

    // Each value to copy with its label; a label that ends in blanks stands right at its value.
    Line& addCopies(const QString& prefix, const std::vector<CopyValue>& copies,
                    const CardServices& services) {
        for (const CopyValue& copy : copies) {
            const bool spaced = !copy.label.empty() && copy.label.back() == ' ';
            addPair(text(copyLabelName(prefix, copy), qs(copy.label), colourOf(copy.labelTone)),
                    copyable(prefix + qs(copy.key), qs(copy.value), services),
                    spaced ? 0 : kPairGap);
        }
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

// The notes of the keys given, to stand in the entry itself where its card has room for them.
std::vector<Field> notesOf(const Entry& part, std::initializer_list<std::string_view> keys) {
    std::vector<Field> shown;
    for (const Field& note : part.notes) {
        if (std::find(keys.begin(), keys.end(), note.key) != keys.end()) {
            shown.push_back(note);
        }
    }
    return shown;
}

// The entry's notes, one a line: the tooltip of the whole entry, which its texts show when the
// pointer rests on them.
void setNotesTip(QWidget* widget, const Entry& part) {
    QStringList lines;
    for (const Field& note : part.notes) {
        lines << qs(note.text());
    }
    widget->setToolTip(lines.join(QLatin1Char('\n')));
}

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
    TitledCard(const std::string& title, int entryGap) : content(new QWidget) {
        auto* row = new QHBoxLayout(content);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(kTitleGap);
        const QString shown = qs(title);
        const int lines = static_cast<int>(shown.count(QLatin1Char('\n'))) + 1;
        CardText* heading = text(QStringLiteral("cardTitle"), shown, style::kVerdictBlue, 0, lines);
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

// The card of a category whose parts each show one line of texts, ended by the notes of the
// keys given, and below it their device paths.
CategoryCard* devicesWithPathsCard(const CategoryView& view, const QString& prefix, int entryGap,
                                   const CardServices& services,
                                   std::initializer_list<std::string_view> shownNotes = {}) {
    TitledCard card(view.title, entryGap);
    const TextStyle style{.nameMaxLines = kNameMaxLines};
    for (const Entry& part : view.entries) {
        Line first(15);
        first.addFields(prefix, part.fields, style).addFields(prefix, notesOf(part, shownNotes));
        Line second(15);
        second.addCopies(prefix, part.copies, services);
        QWidget* widget = entry(prefix + qs(part.key), {first.take(), second.take()});
        setNotesTip(widget, part);
        card.column->addWidget(widget);
    }
    return card.finish(prefix + QStringLiteral("Card"));
}

} // namespace

CategoryCard* createOperatingSystemCard(const OperatingSystemInfo& system,
                                        const MotherboardInfo* board) {
    const CategoryView view = presentOperatingSystem(system, board);
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(15);
    // Centred: the line is the card's only content.
    row->addStretch(1);
    for (const Field& field : view.entries.front().fields) {
        if (field.key != "BuildNumber" && field.key != "ComputerName") {
            row->addWidget(fieldText(QStringLiteral("os"), field), 0, Qt::AlignVCenter);
        }
    }
    row->addStretch(1);
    auto* card = new CategoryCard(content, CategoryCard::Overflow::Sideways);
    card->setObjectName(QStringLiteral("operatingSystemCard"));
    return card;
}

CategoryCard* createConclusionCard(const ConclusionView& view) {
    constexpr int kHeadlinePixelSize = 20;
    constexpr int kLineMaxWidth = 900;
    TitledCard card("结论", 4);
    CardText* headline = text(QStringLiteral("conclusionHeadline"), qs(view.headline),
                              colourOf(view.tone), kLineMaxWidth, 2);
    QFont font = headline->font();
    font.setPixelSize(kHeadlinePixelSize);
    font.setBold(true);
    headline->setFont(font);
    card.column->addWidget(headline);
    for (const AdviceSection& section : view.sections) {
        const QString prefix = QStringLiteral("conclusion") + qs(section.key);
        if (!section.title.empty()) {
            CardText* title =
                text(prefix + QStringLiteral("Title"), qs(section.title), style::kVerdictBlue);
            QFont bold = title->font();
            bold.setBold(true);
            title->setFont(bold);
            card.column->addWidget(title);
        }
        for (const AdviceLine& item : section.lines) {
            CardText* line =
                text(prefix + qs(item.key), qs(item.text), colourOf(item.tone), kLineMaxWidth, 3);
            if (!item.reason.empty()) {
                line->setToolTip(qs(item.reason));
            }
            card.column->addWidget(line);
        }
    }
    return card.finish(QStringLiteral("conclusionCard"));
}

namespace {

// Writes the EFI folder into the chosen folder and says what came of it in a message box, the
// to-do list named, as the user must read it next.
void saveEfiFolder(QWidget* parent, const EfiFolder& efi, const QString& folder,
                   ExistingEfi existing) {
    QMessageBox* message = nullptr;
    try {
        const EfiWriteResult written = writeEfiFolder(efi, folder.toStdString(), existing);
        QString text = QStringLiteral("EFI 配置已保存到 %1。\n\n还要放入的文件和要做的事见 %2。")
                           .arg(QDir::toNativeSeparators(qs(written.efiFolder)),
                                QString::fromUtf8(kEfiTodoFile));
        if (!written.movedAsideTo.empty()) {
            text += QStringLiteral("\n\n原来的 EFI 文件夹已改名为 %1。")
                        .arg(QDir::toNativeSeparators(qs(written.movedAsideTo)));
        }
        message = new QMessageBox(QMessageBox::Information, QStringLiteral("保存 EFI 配置"), text,
                                  QMessageBox::Ok, parent);
    } catch (const FileError& error) {
        message = new QMessageBox(
            QMessageBox::Warning, QStringLiteral("保存 EFI 配置"),
            QStringLiteral("保存失败, 没有写入任何文件: %1").arg(QString::fromUtf8(error.what())),
            QMessageBox::Ok, parent);
    }
    message->button(QMessageBox::Ok)->setText(QStringLiteral("确定"));
    message->setObjectName(QStringLiteral("efiSavedMessage"));
    message->setAttribute(Qt::WA_DeleteOnClose);
    message->open();
}

// "保存 EFI 配置…": the folder question, then, where the folder already holds an EFI folder, the
// question whether to move it aside, which opens without blocking the event loop.
QPushButton* saveEfiButton(const EfiFolder& efi, const CardServices& services) {
    auto* save = new QPushButton(QStringLiteral("保存 EFI 配置…"));
    save->setObjectName(QStringLiteral("saveEfiButton"));
    save->setCursor(Qt::PointingHandCursor);
    if (!efi.available) {
        save->setEnabled(false);
        save->setToolTip(qs(efi.unavailable));
        return save;
    }
    save->setToolTip(
        QStringLiteral("选择一个文件夹, 写入 EFI/OC/config.plist、本机的 SSDT 和待办清单; "
                       "不下载任何文件"));
    // Shared, as the card (and this button with its slot) may be gone when the dialog closes.
    const auto folderToWrite = std::make_shared<const EfiFolder>(efi);
    FolderPicker* folders = &services.folders;
    QObject::connect(save, &QPushButton::clicked, save, [save, folders, folderToWrite] {
        const std::shared_ptr<const EfiFolder> efi = folderToWrite;
        const QPointer<QWidget> window = save->window();
        QString folder;
        try {
            folder = qs(folders->chooseFolder(window, "选择保存 EFI 的文件夹"));
        } catch (const std::exception& error) {
            auto* message = new QMessageBox(QMessageBox::Warning, QStringLiteral("保存 EFI 配置"),
                                            QStringLiteral("无法打开选择文件夹的对话框: %1")
                                                .arg(QString::fromUtf8(error.what())),
                                            QMessageBox::Ok, window);
            message->button(QMessageBox::Ok)->setText(QStringLiteral("确定"));
            message->setObjectName(QStringLiteral("efiFolderError"));
            message->setAttribute(Qt::WA_DeleteOnClose);
            message->open();
            return;
        }
        if (folder.isEmpty() || !window) {
            return;
        }
        if (!QDir(folder).exists(QStringLiteral("EFI"))) {
            saveEfiFolder(window, *efi, folder, ExistingEfi::Refuse);
            return;
        }
        auto* question = new QMessageBox(
            QMessageBox::Question, QStringLiteral("保存 EFI 配置"),
            QStringLiteral("%1 中已有 EFI 文件夹。把它改名为 \"EFI-旧\" 保留下来, 再写入新的?")
                .arg(QDir::toNativeSeparators(folder)),
            QMessageBox::Yes | QMessageBox::No, window);
        question->setObjectName(QStringLiteral("efiReplaceQuestion"));
        question->setDefaultButton(QMessageBox::No);
        question->button(QMessageBox::Yes)->setText(QStringLiteral("改名并写入"));
        question->button(QMessageBox::No)->setText(QStringLiteral("取消"));
        question->setAttribute(Qt::WA_DeleteOnClose);
        QObject::connect(
            question, &QMessageBox::finished, question, [question, efi, folder](int result) {
                if (result == QMessageBox::Yes) {
                    saveEfiFolder(question->parentWidget(), *efi, folder, ExistingEfi::MoveAside);
                }
            });
        question->open();
    });
    return save;
}

} // namespace

CategoryCard* createConfigPlanCard(const PlanView& view, const EfiFolder& efi,
                                   const CardServices& services) {
    constexpr int kLineMaxWidth = 900;
    TitledCard card("配置建议", 2);
    // The card is taller than the window: its title stands at the top, not in the middle.
    if (auto* heading = card.content->findChild<CardText*>(QStringLiteral("cardTitle"))) {
        card.content->layout()->setAlignment(heading, Qt::AlignTop);
    }
    // One line, its reason on hover.
    const auto line = [&card](const QString& name, const AdviceLine& shown) {
        CardText* label = text(name, qs(shown.text), colourOf(shown.tone), kLineMaxWidth, 3);
        if (!shown.reason.empty()) {
            label->setToolTip(qs(shown.reason));
        }
        card.column->addWidget(label);
    };
    if (!view.available) {
        line(QStringLiteral("planUnavailable"), {.text = view.unavailable});
        return card.finish(QStringLiteral("configPlanCard"));
    }
    auto* copy = new QPushButton(QStringLiteral("复制配置片段"));
    copy->setObjectName(QStringLiteral("copyFragmentButton"));
    copy->setCursor(Qt::PointingHandCursor);
    copy->setToolTip(QStringLiteral("把 OpenCore config.plist 片段 (DeviceProperties, NVRAM "
                                    "boot-args, SystemProductName) 放到剪贴板"));
    const QString fragment = qs(view.fragment);
    Clipboard* clipboard = &services.clipboard;
    DiagnosticLog* diagnostics = &services.diagnostics;
    const QPointer<MessageBar> bar = services.messageBar;
    QObject::connect(copy, &QPushButton::clicked, copy, [clipboard, diagnostics, bar, fragment] {
        // Runs on by itself; nothing here waits for the clipboard.
        copyToClipboard(*clipboard, *diagnostics, bar, fragment,
                        QStringLiteral("配置片段已复制到剪贴板"));
    });
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addWidget(copy);
    buttons->addWidget(saveEfiButton(efi, services));
    buttons->addStretch(1);
    card.column->addLayout(buttons);

    for (const AdviceSection& section : view.sections) {
        const QString prefix = QStringLiteral("plan") + qs(section.key);
        CardText* heading =
            text(prefix + QStringLiteral("Title"), qs(section.title), style::kVerdictBlue);
        QFont bold = heading->font();
        bold.setBold(true);
        heading->setFont(bold);
        card.column->addSpacing(4);
        card.column->addWidget(heading);
        for (const AdviceLine& shown : section.lines) {
            line(prefix + qs(shown.key), shown);
        }
    }
    if (!efi.unconfirmed.empty()) {
        CardText* heading =
            text(QStringLiteral("planEfiUnconfirmedTitle"),
                 QStringLiteral("EFI 配置中要核对的值 (保存后也写在 Quelbo-待办.txt)"),
                 style::kVerdictBlue);
        QFont bold = heading->font();
        bold.setBold(true);
        heading->setFont(bold);
        card.column->addSpacing(4);
        card.column->addWidget(heading);
        for (std::size_t i = 0; i < efi.unconfirmed.size(); ++i) {
            const std::string& value = efi.unconfirmed[i];
            line(QStringLiteral("planEfiUnconfirmed%1").arg(i),
                 {.text =
                      value.find("未经确认") == std::string::npos ? value + " (未经确认)" : value,
                  .tone = Tone::Red});
        }
    }
    return card.finish(QStringLiteral("configPlanCard"));
}

CategoryCard* createCpuCard(const CpuList& cpus, std::span<const PartJudgement> judgements) {
    const CategoryView view = presentCpus(cpus, judgements);
    TitledCard card(view.title, 0);
    for (const Entry& part : view.entries) {
        if (part.key != "Entry") {
            card.column->addSpacing(3);
        }
        // How macOS runs on the processor ends its line, uncoloured.
        Line line(15);
        line.addFields(QStringLiteral("cpu"), part.fields)
            .addFields(QStringLiteral("cpu"), notesOf(part, {"Range"}));
        QWidget* widget = entry(QStringLiteral("cpu") + qs(part.key), {line.take()});
        setNotesTip(widget, part);
        card.column->addWidget(widget);
    }
    return card.finish(QStringLiteral("cpuCard"));
}

CategoryCard* createMotherboardCard(const MotherboardInfo& board) {
    const CategoryView view = presentMotherboard(board);
    TitledCard card(view.title, 0);
    // The platform stands in the operating-system card.
    Line line(15);
    line.addFields(QStringLiteral("board"), view.entries.front().fields, {}, {"Platform"});
    card.column->addWidget(entry(QStringLiteral("boardEntry"), {line.take()}));
    return card.finish(QStringLiteral("motherboardCard"));
}

CategoryCard* createMonitorCard(const MonitorList& monitors, const CardServices& services) {
    const CategoryView view = presentMonitors(monitors);
    const QString prefix = QStringLiteral("monitor");
    TitledCard card(view.title, 6);
    const TextStyle style{.nameMaxLines = kMonitorMaxLines, .maxLines = kMonitorMaxLines};
    for (const Entry& part : view.entries) {
        Line first(15);
        first.addFields(prefix, part.fields, style);
        Line second(15);
        second.addFields(prefix, part.details, style).addCopies(prefix, part.copies, services);
        card.column->addWidget(entry(prefix + qs(part.key), {first.take(), second.take()}));
    }
    for (CopyableText* edid :
         card.content->findChildren<CopyableText*>(QStringLiteral("monitorEdid"))) {
        edid->setFixedWidth(kEdidWidth);
    }
    return card.finish(QStringLiteral("monitorCard"));
}

CategoryCard* createMemoryCard(const MemoryList& modules) {
    const CategoryView view = presentMemory(modules);
    TitledCard card(view.title, 0);
    for (const Entry& part : view.entries) {
        Line line(10);
        line.addFields(QStringLiteral("memory"), part.fields);
        card.column->addWidget(entry(QStringLiteral("memoryEntry"), {line.take()}));
    }
    return card.finish(QStringLiteral("memoryCard"));
}

CategoryCard* createDiskCard(const DiskList& disks) {
    const CategoryView view = presentDisks(disks);
    TitledCard card(view.title, 0);
    for (const Entry& part : view.entries) {
        Line line(15);
        line.addFields(QStringLiteral("disk"), part.fields, {.nameMaxLines = kNameMaxLines});
        QWidget* widget = entry(QStringLiteral("diskEntry"), {line.take()});
        setNotesTip(widget, part);
        card.column->addWidget(widget);
    }
    return card.finish(QStringLiteral("diskCard"));
}

CategoryCard* createStorageControllerCard(const StorageControllerList& controllers,
                                          const CardServices& services) {
    CategoryView view = presentStorageControllers(controllers);
    // Controller names come with blanks around them that would push the card's texts apart.
    for (Entry& part : view.entries) {
        part.fields.front().value = qs(part.fields.front().value).trimmed().toStdString();
    }
    CategoryCard* card = devicesWithPathsCard(view, QStringLiteral("controller"), 6, services);
    card->setObjectName(QStringLiteral("storageControllerCard"));
    return card;
}

// The first line of an adapter has room for the macOS releases that drive it.
CategoryCard* createGpuCard(const GpuList& gpus, const KeyedJudgements& judgements,
                            const CardServices& services) {
    return devicesWithPathsCard(presentGpus(gpus, judgements), QStringLiteral("gpu"), 6, services,
                                {"Range"});
}

CategoryCard* createNetworkCard(const NetworkList& adapters, const KeyedJudgements& judgements,
                                const CardServices& services) {
    const CategoryView view = presentNetwork(adapters, judgements);
    const QString prefix = QStringLiteral("network");
    TitledCard card(view.title, 5);
    for (const Entry& part : view.entries) {
        Line first(15);
        first.addFields(prefix, part.fields, {.nameMaxLines = kNameMaxLines}, {"Driver"});
        Line second(15);
        second.addCopies(prefix, part.copies, services);
        QWidget* block = entry(QStringLiteral("networkBlock"), {first.take(), second.take()});
        auto* widget = new QWidget;
        widget->setObjectName(QStringLiteral("networkEntry"));
        setNotesTip(widget, part);
        auto* row = new QHBoxLayout(widget);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(30);
        row->addWidget(block, 0, Qt::AlignVCenter);
        // The macOS driver, or a wireless adapter's support, stands apart, right of the
        // adapter's block.
        if (const Field* driver = part.field("Driver")) {
            row->addWidget(fieldText(prefix, *driver), 0, Qt::AlignVCenter);
        }
        row->addStretch(1);
        card.column->addWidget(widget);
    }
    return card.finish(QStringLiteral("networkCard"));
}

CategoryCard* createAudioCard(const AudioList& devices, const CardServices& services) {
    return devicesWithPathsCard(presentAudio(devices), QStringLiteral("audio"), 6, services);
}

CategoryCard* createBluetoothCard(const BluetoothList& adapters, const KeyedJudgements& judgements,
                                  const CardServices& services) {
    return devicesWithPathsCard(presentBluetooth(adapters, judgements), QStringLiteral("bluetooth"),
                                6, services);
}

CategoryCard* createSystemDevicesCard(const PnpDevice& timer, const CardServices& services) {
    const CategoryView view = presentSystemDevices(timer);
    const Entry& part = view.entries.front();
    TitledCard card(view.title, 0);
    // One line: the label stands the line's gap from the name and from the value.
    Line line(6);
    line.addFields(QStringLiteral("hpet"), part.fields);
    for (const CopyValue& copy : part.copies) {
        line.add(text(copyLabelName(QStringLiteral("hpet"), copy), qs(copy.label)))
            .add(copyable(QStringLiteral("hpet") + qs(copy.key), qs(copy.value), services));
    }
    card.column->addWidget(entry(QStringLiteral("hpetEntry"), {line.take()}));
    return card.finish(QStringLiteral("systemDevicesCard"));
}

} // namespace quelbo
