#include "platform/clipboard.h"
#include "support/platform_doubles.h"
#include "support/recording_diagnostic_log.h"
#include "ui/copyable_text.h"
#include "ui/elided_label.h"

#include <gtest/gtest.h>

namespace quelbo {
namespace {

// The widgets keep their text measurements between layout passes; a new text or font must
// still give new sizes, never the remembered ones.
TEST(TextMeasurementsTest, SizesFollowTheTextAndTheFont) {
    ElidedLabel label(QStringLiteral("短"));
    label.setMaxLines(3);
    const QSize shortHint = label.sizeHint();
    const int shortHeight = label.heightForWidth(60);

    label.setText(QStringLiteral("一段要在六十像素宽处折成好几行的较长文字"));
    EXPECT_GT(label.sizeHint().width(), shortHint.width());
    EXPECT_GT(label.heightForWidth(60), shortHeight);
    EXPECT_EQ(label.heightForWidth(60), label.heightForWidth(60));

    QFont bigger = label.font();
    const int wideBefore = label.sizeHint().width();
    bigger.setPixelSize(bigger.pixelSize() * 2);
    label.setFont(bigger);
    EXPECT_GT(label.sizeHint().width(), wideBefore);

    test::FakeClipboard clipboard;
    test::RecordingDiagnosticLog diagnostics;
    CopyableText value(QStringLiteral("PciRoot(0x0)/Pci(0x1,0x0)/Pci(0x0,0x0)"), clipboard,
                       diagnostics, nullptr);
    const QSize valueHint = value.sizeHint();
    const int valueHeight = value.heightForWidth(80);
    QFont larger = value.font();
    larger.setPixelSize(larger.pixelSize() * 2);
    value.setFont(larger);
    EXPECT_GT(value.sizeHint().width(), valueHint.width());
    EXPECT_GT(value.sizeHint().height(), valueHint.height());
    EXPECT_GT(value.heightForWidth(80), valueHeight);
}

// Texts that fit their width are broken without a new layout; the lines must be the ones a
// layout gives, blanks, empty paragraphs and the last allowed line included.
TEST(TextMeasurementsTest, LinesOfTextsThatFitAreTheLaidOutOnes) {
    QFont font;
    font.setPixelSize(13);
    const QString texts[] = {
        QString(),
        QStringLiteral("处理器"),
        QStringLiteral("主板 ASUS TUF GAMING Z790-PLUS   "),
        QStringLiteral("第一行  \n第二行 \n"),
        QStringLiteral("a\n\nb"),
        QStringLiteral("一\n二\n三\n四"),
        QStringLiteral("一段要在六十像素宽处折成好几行的较长文字"),
    };
    for (const QString& text : texts) {
        for (const int width : {0, 60, 2000}) {
            for (const int maxLines : {1, 2, 3, 5}) {
                TextMeasurements measurements;
                EXPECT_EQ(measurements.lines(text, font, width, maxLines),
                          elidedLines(text, font, width, maxLines))
                    << text.toStdString() << " width " << width << " lines " << maxLines;
            }
        }
    }
}

} // namespace
} // namespace quelbo
