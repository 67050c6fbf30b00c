/*
 * Puts a copyable value into a real window, clicks it and compares the places where the result can
 * appear: the clipboard, the message bar and the diagnostic log. The fixture wires the value to
 * all three, so a test picks a clipboard, clicks and reads back. Two tests use a fake clipboard,
 * which can refuse and counts its calls, and one goes through Qt's system clipboard. The last test
 * drives the message bar alone and depends on its timing.
 */
#include "ui/copyable_text.h"

#include "platform/clipboard.h"
#include "support/platform_doubles.h"
#include "support/recording_diagnostic_log.h"
#include "ui/message_bar.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace quelbo {
namespace {

using namespace std::chrono_literals;

// A window with its message bar and one copyable value.
struct CopyFixture {
    explicit CopyFixture(const QString& value, Clipboard& clipboard) {
        window.resize(400, 300);
        bar = new MessageBar(&window, 100ms);
        text = new CopyableText(value, clipboard, diagnostics, bar, &window);
        text->setGeometry(10, 10, 200, text->heightForWidth(200));
        window.show();
    }
    void click() { QTest::mouseClick(text, Qt::LeftButton, {}, QPoint(5, 5)); }

    // Members are destroyed in reverse order, so the window and its children go while the log
    // handed to the text still exists.
    test::RecordingDiagnosticLog diagnostics;
    QWidget window;
    MessageBar* bar;
    CopyableText* text;
};

TEST(CopyableText, ClickCopiesTheWholeValueEvenWhenTheDisplayCutsIt) {
    // A 256-byte EDID as one run of hex digits: far more than two lines at 200 pixels.
    QString edid;
    // Each byte value appears once as two digits, 10 as "0A" and 255 as "FF", which makes 512
    // characters.
    for (int i = 0; i < 256; ++i) {
        edid += QStringLiteral("%1").arg(i, 2, 16, QLatin1Char('0')).toUpper();
    }
    test::FakeClipboard clipboard;
    CopyFixture fixture(edid, clipboard);

    const QStringList shown = fixture.text->shownLines();
    ASSERT_EQ(shown.size(), CopyableText::kMaxLines);
    EXPECT_TRUE(shown.last().endsWith(QStringLiteral("…")));

    fixture.click();

    EXPECT_EQ(clipboard.text, edid);
    EXPECT_EQ(fixture.bar->currentMessage(), edid + QStringLiteral("\n文本已复制到剪贴板"));
    EXPECT_TRUE(fixture.bar->isVisible());
}

TEST(CopyableText, EmptyValueIsCopiedAndARefusedClipboardShowsNothing) {
    test::FakeClipboard clipboard;
    CopyFixture empty(QString(), clipboard);
    empty.click();
    EXPECT_EQ(clipboard.calls, 1);
    EXPECT_EQ(empty.bar->currentMessage(), QStringLiteral("\n文本已复制到剪贴板"));
    EXPECT_TRUE(empty.diagnostics.lines.empty());

    // Both fixtures share this clipboard, and a refused copy counts as a call too, so the count
    // goes on from 1 to 2.
    clipboard.refuse = true;
    CopyFixture refused(QStringLiteral("PciRoot(0x0)/Pci(0x2,0x0)"), clipboard);
    refused.click();
    EXPECT_EQ(clipboard.calls, 2);
    EXPECT_TRUE(refused.bar->currentMessage().isEmpty());
    EXPECT_FALSE(refused.bar->isVisible());
    EXPECT_EQ(refused.diagnostics.lines,
              std::vector<std::string>{"复制到剪贴板失败: 剪贴板未接受文本"});
}

TEST(CopyableText, SystemClipboardGetsExactlyTheValue) {
    QtClipboard clipboard;
    const QString path = QStringLiteral("PciRoot(0x0)/Pci(0x1C,0x4)/Pci(0x0,0x0)");
    CopyFixture fixture(path, clipboard);
    fixture.click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), path);
    EXPECT_EQ(fixture.bar->currentMessage(), path + QStringLiteral("\n文本已复制到剪贴板"));
}

TEST(MessageBar, ShowsQueuedMessagesOneAfterAnotherThenHides) {
    QWidget window;
    window.resize(400, 300);
    // 300 ms leaves room for the 50 ms wait below to end while the first message is still due.
    MessageBar bar(&window, 300ms);
    window.show();

    bar.showMessage(QStringLiteral("first"));
    bar.showMessage(QStringLiteral("second"));
    EXPECT_EQ(bar.currentMessage(), QStringLiteral("first"));
    // The message on display is not counted as queued.
    EXPECT_EQ(bar.queuedCount(), 1u);
    EXPECT_EQ(bar.geometry().bottom(), window.rect().bottom());

    QTest::qWait(50);
    EXPECT_EQ(bar.currentMessage(), QStringLiteral("first")); // each stays its full time
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return bar.currentMessage() == QStringLiteral("second"); }, 1000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !bar.isVisible(); }, 1000));
    EXPECT_TRUE(bar.currentMessage().isEmpty());
}

} // namespace
} // namespace quelbo
