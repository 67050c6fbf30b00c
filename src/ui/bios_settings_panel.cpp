/*
 * Builds the firmware panel once, in the constructor, from a snapshot it doesn't keep. The heading
 * sits directly in the panel's layout. Below it a bordered card holds a flow of coloured setting
 * texts and, under them, the fixed notes. presentFirmwareSettings decides which settings appear,
 * their order, tone and reason; this code only turns each one into a label. A changed snapshot
 * therefore needs a new panel.
 */
#include "ui/bios_settings_panel.h"

#include "presentation/presenter.h"
#include "ui/category_card.h"
#include "ui/flow_layout.h"
#include "ui/style.h"

#include <QVBoxLayout>

#include <string>

namespace quelbo {

namespace {

constexpr int kHeadingPixelSize = 15;
constexpr int kTextPixelSize = 12;
constexpr int kSettingGap = 30;
// The notes wrap to the card's width; they never need this many lines.
constexpr int kNotesMaxLines = 200;

// Changes a copy of the widget's current font and sets it back, so family and weight stay as they
// were and only the size differs.
void setPixelSize(QWidget* widget, int size) {
    QFont font = widget->font();
    font.setPixelSize(size);
    widget->setFont(font);
}

} // namespace

const QString& biosNotesText() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for callers. The empty first element makes the text start with a line break, and the
    // last one, two blanks, adds a line at the end; both act as vertical space around the notes.
    static const QString notes =
        QStringList{
            QString(),
            QStringLiteral("黑苹果注意事项："),
            QStringLiteral("1.所有红色文字，请留意在BIOS中将其关闭或开启保持蓝色"),
            QStringLiteral("2.所有蓝色文字，绝大多数情况表示合适的设置"),
            QString(),
            QStringLiteral(
                "安全启动(Secure Boot):  必须关闭(否则无法正常启动未签名的固件程序，比如OC引导)"),
            QStringLiteral(
                "CSM(兼容性支持)：大多数情况建议关闭(Intel 4，5代移动端核显平台，X99平台，以及部分"
                "RX460等显卡可能需要开启CSM,否则花屏或无法启动)"),
            QStringLiteral(
                "Resizable BAR： 建议在BIOS中关闭(如果BIOS没有关闭，请确保在Booter->Quirks中将"
                "ResizeAppleGpuBars设置为0，以避免启动问题)"),
            QStringLiteral(
                "Above 4G Decoding：建议在BIOS中开启，同时去掉工具自动勾选的npci=0x2000参数。若BIOS"
                "设置中没有此项，建议勾选添加启动参数npci=0x2000或npci=0x3000。注意BIOS中Above 4G "
                "Decoding设置与启动参数npci=0x2000或npci=0x3000，两者二选一!"),
            QStringLiteral("AHCI(SATA磁盘模式)：必须开启("
                           "若不开启，可能无法识别硬盘或出现禁止符号，无法进一步安装)"),
            QStringLiteral("  "),
        }
            .join(QLatin1Char('\n'));
    return notes;
}

BiosSettingsPanel::BiosSettingsPanel(const SystemSnapshot& snapshot, DiagnosticLog& diagnostics,
                                     QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("biosSettingsPanel"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);

    auto* heading = new CardText(QStringLiteral("当前BIOS设置"));
    heading->setObjectName(QStringLiteral("biosHeading"));
    setPixelSize(heading, kHeadingPixelSize);
    layout->addWidget(heading, 0, Qt::AlignHCenter);

    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("biosContent"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);

    auto* settings = new QWidget;
    settings->setObjectName(QStringLiteral("biosSettings"));
    auto* flow = new FlowLayout(kSettingGap, 0, settings);
    for (const SettingView& state : presentFirmwareSettings(snapshot, diagnostics)) {
        // Blue is the only tone tested for: any other tone, Normal included, shows as red.
        auto* setting =
            new CardText(QString::fromStdString(state.text()),
                         state.tone == Tone::Blue ? style::kVerdictBlue : style::kVerdictRed);
        setting->setObjectName(QStringLiteral("biosSetting"));
        // The notes below explain every setting; the tooltip names the change this one needs.
        if (!state.reason.empty()) {
            setting->setToolTip(QString::fromStdString(std::string(kReasonLabel) + state.reason));
        }
        setPixelSize(setting, kTextPixelSize);
        flow->addWidget(setting);
    }
    column->addWidget(settings);

    auto* notes = new ElidedLabel(biosNotesText());
    notes->setObjectName(QStringLiteral("biosNotes"));
    notes->setMaxLines(kNotesMaxLines);
    setPixelSize(notes, kTextPixelSize);
    column->addWidget(notes);

    // The card takes ownership of content, which had no parent until here. Wrap puts content
    // straight into the card's layout without an inner scroller, so the settings and notes get the
    // card's width and the card grows in height with them.
    auto* card = new CategoryCard(content, CategoryCard::Overflow::Wrap);
    card->setObjectName(QStringLiteral("biosSettingsCard"));
    layout->addWidget(card);
}

} // namespace quelbo
