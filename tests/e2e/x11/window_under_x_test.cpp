// The real quelbo program on a real X server (Xvfb, started by ctest through xvfb-run), with the
// stand-in powershell playing the recorded intel-desktop and a temporary home. The test drives
// it as a user would, through X: xdotool moves the pointer and clicks, xclip reads the
// clipboard, and the screen is grabbed to find what to click and to keep screenshots of both
// tabs in the build tree.
//
// The same test drives the Windows program under Wine when QUELBO_WINE_RELEASE names the folder
// of an unpacked Windows release (tests/windows/window_under_wine.sh sets it up): quelbo.exe then
// runs with the Windows stand-in powershell.exe of QUELBO_WINE_STAND_IN on Wine's search path, a
// Chinese locale, and its reports on the Wine user's Desktop (QUELBO_WINE_DESKTOP); its
// preferences are in the Wine registry.

#include <nlohmann/json.hpp>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

// Generous bounds for a loaded two-core machine; every wait ends as soon as its condition holds.
constexpr int kStartBoundMs = 30000;
constexpr int kDetectionBoundMs = 120000;
constexpr int kSettleBoundMs = 30000;

struct ToolRun {
    int exitCode = -1;
    QString out;
};

ToolRun runTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished(2000);
        return {};
    }
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput())};
}

// The Windows release under Wine, when the test is run for it.
struct WineRun {
    QString release;
    QString standIn;
    QString desktop;
};

std::optional<WineRun> wineRun() {
    if (qEnvironmentVariableIsEmpty("QUELBO_WINE_RELEASE")) {
        return std::nullopt;
    }
    return WineRun{qEnvironmentVariable("QUELBO_WINE_RELEASE"),
                   qEnvironmentVariable("QUELBO_WINE_STAND_IN"),
                   qEnvironmentVariable("QUELBO_WINE_DESKTOP")};
}

const QString kWine = QStringLiteral("/usr/lib/wine/wine64");

// The Windows program's screenshots go to a folder of their own.
QString screenshotFolder() {
    return wineRun() ? qEnvironmentVariable("QUELBO_WINE_SCREENSHOTS")
                     : QStringLiteral(QUELBO_SCREENSHOT_FOLDER);
}

// A Unix path as a Windows program under Wine reaches it: through the drive of the root folder.
QString windowsPath(const QString& path) {
    return wineRun() ? QStringLiteral("Z:") + path : path;
}

bool waitFor(const std::function<bool()>& condition, int boundMs, int stepMs = 100) {
    return QTest::qWaitFor(
        [&] {
            if (condition()) {
                return true;
            }
            QTest::qWait(stepMs);
            return false;
        },
        boundMs);
}

QRect windowGeometry(const QString& windowId) {
    const ToolRun run = runTool(QStringLiteral("xdotool"), {QStringLiteral("getwindowgeometry"),
                                                            QStringLiteral("--shell"), windowId});
    int x = 0, y = 0, width = 0, height = 0;
    for (const QString& line : run.out.split('\n')) {
        const QStringList pair = line.split('=');
        if (pair.size() != 2) {
            continue;
        }
        const int value = pair[1].toInt();
        if (pair[0] == "X") {
            x = value;
        } else if (pair[0] == "Y") {
            y = value;
        } else if (pair[0] == "WIDTH") {
            width = value;
        } else if (pair[0] == "HEIGHT") {
            height = value;
        }
    }
    return QRect(x, y, width, height);
}

QImage grab(const QRect& area) {
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// Grabs until two grabs a moment apart are identical: the window has finished painting (the
// busy indicator of a running detection keeps changing it).
std::optional<QImage> settledGrab(const QRect& area) {
    std::optional<QImage> last;
    std::optional<QImage> settled;
    waitFor(
        [&] {
            QImage now = grab(area);
            if (last && now == *last) {
                settled = now;
                return true;
            }
            last = now;
            return false;
        },
        kSettleBoundMs, 400);
    return settled;
}

double differingShare(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) {
        return 1.0;
    }
    long differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            differing += a.pixel(x, y) != b.pixel(x, y);
        }
    }
    return double(differing) / (double(a.width()) * a.height());
}

bool near(QRgb pixel, QColor colour, int tolerance) {
    return std::abs(qRed(pixel) - colour.red()) <= tolerance &&
           std::abs(qGreen(pixel) - colour.green()) <= tolerance &&
           std::abs(qBlue(pixel) - colour.blue()) <= tolerance;
}

// The selected tab is underlined in the primary colour #1976D2 across its width: the first
// such run in the tab strip.
std::optional<QRect> selectedTabUnderline(const QImage& image) {
    const QColor primary(0x19, 0x76, 0xD2);
    // Below the title bar Wine draws when no window manager runs.
    for (int y = 0; y < std::min(image.height(), 120); ++y) {
        int start = -1;
        for (int x = 0; x <= image.width(); ++x) {
            const bool hit = x < image.width() && near(image.pixel(x, y), primary, 12);
            if (hit && start < 0) {
                start = x;
            } else if (!hit && start >= 0) {
                if (x - start >= 40) {
                    return QRect(start, y, x - start, 1);
                }
                start = -1;
            }
        }
    }
    return std::nullopt;
}

bool isTextInk(QRgb pixel) {
    return qRed(pixel) < 70 && qGreen(pixel) < 70 && qBlue(pixel) < 70;
}

// Clickable values are underlined by a one-pixel line in the text colour as wide as the text.
// Glyph strokes are never that long and thin, so such runs are the copyable values, top to
// bottom.
std::vector<QPoint> copyableValueUnderlines(const QImage& image, int top) {
    std::vector<QPoint> found;
    for (int y = top + 1; y + 1 < image.height(); ++y) {
        int start = -1;
        for (int x = 0; x <= image.width(); ++x) {
            const bool hit = x < image.width() && isTextInk(image.pixel(x, y));
            if (hit && start < 0) {
                start = x;
            } else if (!hit && start >= 0) {
                const int length = x - start;
                if (length >= 30) {
                    int thickBelow = 0;
                    for (int i = start; i < x; ++i) {
                        thickBelow += isTextInk(image.pixel(i, y + 1));
                    }
                    if (thickBelow * 4 < length) {
                        found.emplace_back(start + std::min(length / 2, 20), y - 6);
                    }
                }
                start = -1;
            }
        }
    }
    return found;
}

// The floating buttons are pills in the primary colour at the bottom right, "复制摘要" left of
// "重新检测". A row a few pixels below their top edge crosses both pills and none of their text.
std::vector<QRect> floatingButtons(const QImage& image) {
    const QColor primary(0x19, 0x76, 0xD2);
    constexpr int kMargin = 16;
    constexpr int kHeight = 48;
    const int y = image.height() - kMargin - kHeight + 8;
    std::vector<QRect> found;
    int start = -1;
    for (int x = image.width() / 3; x <= image.width(); ++x) {
        const bool hit = x < image.width() && near(image.pixel(x, y), primary, 12);
        if (hit && start < 0) {
            start = x;
        } else if (!hit && start >= 0) {
            if (x - start >= 40) {
                found.emplace_back(start, image.height() - kMargin - kHeight, x - start, kHeight);
            }
            start = -1;
        }
    }
    return found;
}

void click(const QPoint& screenPoint) {
    runTool(QStringLiteral("xdotool"),
            {QStringLiteral("mousemove"), QStringLiteral("--sync"),
             QString::number(screenPoint.x()), QString::number(screenPoint.y()),
             QStringLiteral("click"), QStringLiteral("1")});
}

QString clipboardText() {
    return runTool(QStringLiteral("xclip"), {QStringLiteral("-o"), QStringLiteral("-selection"),
                                             QStringLiteral("clipboard")})
        .out;
}

void collectValues(const nlohmann::json& value, const std::string& key,
                   std::set<std::string>& acpiPaths, std::set<std::string>& texts) {
    if (value.is_object()) {
        for (const auto& [k, v] : value.items()) {
            collectValues(v, k, acpiPaths, texts);
        }
    } else if (value.is_array()) {
        for (const auto& v : value) {
            collectValues(v, key, acpiPaths, texts);
        }
    } else if (value.is_string()) {
        texts.insert(value.get<std::string>());
        if (key == "ACPI Path") {
            acpiPaths.insert(value.get<std::string>());
        }
    }
}

class WindowUnderX : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        ASSERT_FALSE(qEnvironmentVariableIsEmpty("DISPLAY")) << "needs an X server (xvfb-run)";
        QDir().mkpath(screenshotFolder());
    }
    void TearDown() override { stop(); }

    QString desktopFile(const char* name) const {
        if (wine) {
            return wine->desktop + "/" + name;
        }
        return home.filePath(QStringLiteral("Desktop/") + name);
    }

    // Whether the program has stored both snapshots among its preferences.
    bool bothSnapshotsStored() const {
        const QStringList keys{QStringLiteral("kSystemInfoOverviewKey"),
                               QStringLiteral("kSystemInfoKey")};
        if (!wine) {
            return fileHolds(home.filePath(QStringLiteral("config/Quelbo/Quelbo.conf")), keys);
        }
        const ToolRun run = runTool(kWine, {QStringLiteral("reg"), QStringLiteral("query"),
                                            QStringLiteral("HKCU\\Software\\Quelbo\\Quelbo")});
        for (const QString& key : keys) {
            if (!run.out.contains(key)) {
                return false;
            }
        }
        return true;
    }
    QString standInLog() const { return home.filePath(QStringLiteral("stand-in.log")); }

    // Starts the program and gives the area of its window once it is mapped, placed at the
    // screen's corner at a size that shows several cards.
    std::optional<QRect> start() {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("QUELBO_BACKEND"));
        environment.insert(QStringLiteral("QUELBO_SAMPLE_MACHINE"),
                           QStringLiteral("intel-desktop"));
        environment.insert(QStringLiteral("QUELBO_SAMPLE_LOG"), windowsPath(standInLog()));
        environment.insert(
            QStringLiteral("QUELBO_CPUID_LEAVES"),
            windowsPath(QStringLiteral(QUELBO_SAMPLES_FOLDER "/intel-desktop/cpuid-leaves.txt")));
        program.setProcessChannelMode(QProcess::MergedChannels);
        if (wine) {
            // Wine's own profile folder and registry; the Windows program finds its stand-in
            // on Wine's search path.
            environment.remove(QStringLiteral("USERPROFILE"));
            environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
            environment.insert(QStringLiteral("WINEPATH"), windowsPath(wine->standIn));
            environment.insert(QStringLiteral("WINEDEBUG"), QStringLiteral("-all"));
            environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("zh_CN.UTF-8"));
            program.setProcessEnvironment(environment);
            program.start(kWine, {wine->release + QStringLiteral("/quelbo.exe")});
        } else {
            environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
            environment.insert(QStringLiteral("PATH"),
                               QStringLiteral(QUELBO_STAND_IN_FOLDER) + ":" +
                                   environment.value(QStringLiteral("PATH")));
            environment.insert(QStringLiteral("HOME"), home.path());
            environment.insert(QStringLiteral("USERPROFILE"), home.path());
            environment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                               home.filePath(QStringLiteral("config")));
            program.setProcessEnvironment(environment);
            program.start(QStringLiteral(QUELBO_EXECUTABLE), QStringList());
        }
        if (!program.waitForStarted(kStartBoundMs)) {
            return std::nullopt;
        }
        QString windowId;
        waitFor(
            [&] {
                // Wine's windows carry the process ID of Wine's own process for the program,
                // not of the loader started here: they are found by their title.
                const ToolRun run =
                    wine ? runTool(QStringLiteral("xdotool"),
                                   {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                    QStringLiteral("--name"), QStringLiteral("^Quelbo")})
                         : runTool(QStringLiteral("xdotool"),
                                   {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                    QStringLiteral("--pid"), QString::number(program.processId())});
                windowId = run.out.split('\n', Qt::SkipEmptyParts).value(0);
                return !windowId.isEmpty();
            },
            kStartBoundMs, 200);
        if (windowId.isEmpty()) {
            return std::nullopt;
        }
        // A program may still place its window itself just after showing it (Wine restores the
        // place it had): moved and sized again until it stays where it was put.
        const QRect wanted(0, 0, 1100, 860);
        QRect area;
        waitFor(
            [&] {
                runTool(QStringLiteral("xdotool"),
                        {QStringLiteral("windowmove"), QStringLiteral("--sync"), windowId,
                         QStringLiteral("0"), QStringLiteral("0")});
                runTool(QStringLiteral("xdotool"),
                        {QStringLiteral("windowsize"), QStringLiteral("--sync"), windowId,
                         QStringLiteral("1100"), QStringLiteral("860")});
                QTest::qWait(300);
                area = windowGeometry(windowId);
                return area == wanted;
            },
            kStartBoundMs, 200);
        return area.isValid() ? std::optional<QRect>(area) : std::nullopt;
    }

    void stop() {
        if (program.state() != QProcess::NotRunning) {
            program.terminate();
            if (!program.waitForFinished(10000)) {
                program.kill();
                program.waitForFinished(5000);
            }
        }
    }

    // Clicks the second tab, right of the selected first one (both labels have four
    // characters, so the second is as wide as the first).
    bool showDetailTab(const QRect& area) {
        const QImage image = grab(area);
        const std::optional<QRect> underline = selectedTabUnderline(image);
        if (!underline) {
            image.save(screenshotFolder() + "/no-tab-found.png");
            return false;
        }
        click(area.topLeft() +
              QPoint(underline->right() + underline->width() / 2, underline->y() - 12));
        return true;
    }

    // Clicks "复制摘要" and gives what it put on the clipboard, or none when it found no button
    // or nothing arrived. Waits until the message bar is gone again, as it covers the bottom
    // of the window.
    std::optional<QString> copySummary(const QRect& area) {
        const std::optional<QImage> image = settledGrab(area);
        if (!image) {
            return std::nullopt;
        }
        const std::vector<QRect> buttons = floatingButtons(*image);
        if (buttons.size() != 2) {
            image->save(screenshotFolder() + "/no-summary-button-found.png");
            return std::nullopt;
        }
        click(area.topLeft() + buttons.front().center());
        QString copied;
        waitFor(
            [&] {
                copied = clipboardText();
                return copied.startsWith(QStringLiteral("【Quelbo 硬件摘要】")) &&
                       copied != lastSummary;
            },
            5000);
        QTest::qWait(2600);
        if (copied == lastSummary || !copied.startsWith(QStringLiteral("【Quelbo"))) {
            return std::nullopt;
        }
        lastSummary = copied;
        return copied;
    }

    static bool fileHolds(const QString& path, const QStringList& texts) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            return false;
        }
        const QByteArray content = file.readAll();
        for (const QString& text : texts) {
            if (!content.contains(text.toUtf8())) {
                return false;
            }
        }
        return true;
    }

    QTemporaryDir home;
    const std::optional<WineRun> wine = wineRun();
    QProcess program;
    QString lastSummary;
};

// The values of the report that identify the machine: every serial number, the computer name
// and the disks' unique IDs, leaving out placeholders such as 00000000.
void collectSecrets(const nlohmann::json& value, const std::string& parent,
                    std::set<std::string>& secrets) {
    if (value.is_object()) {
        for (const auto& [key, member] : value.items()) {
            const bool secret = key == "SerialNumber" || key == "CSName" || key == "UniqueId" ||
                                (parent == "Motherboard" && key == "Name");
            if (secret && member.is_string()) {
                const std::string text = member.get<std::string>();
                if (text.size() >= 4 && text.find_first_not_of(text[0]) != std::string::npos) {
                    secrets.insert(text);
                }
            }
            collectSecrets(member, key, secrets);
        }
    } else if (value.is_array()) {
        for (const auto& element : value) {
            collectSecrets(element, parent, secrets);
        }
    }
}

TEST_F(WindowUnderX, DetectsWritesReportsCopiesAPathAndShowsTheStoredSnapshotsOnTheNextStart) {
    const QString screenshots = screenshotFolder();

    // First start: the overview tab detects and writes its report.
    std::optional<QRect> area = start();
    ASSERT_TRUE(area) << "no window appeared:\n" << program.readAll().toStdString();
    ASSERT_TRUE(waitFor([&] { return QFile::exists(desktopFile("sysInfo-preview.txt")); },
                        kDetectionBoundMs))
        << program.readAll().toStdString();
    const std::optional<QImage> overview = settledGrab(*area);
    ASSERT_TRUE(overview);
    ASSERT_TRUE(overview->save(screenshots + "/overview.png"));

    // "复制摘要" on the overview tab: the summary of its snapshot, without the detail tab's
    // instruction sets and monitors.
    const std::optional<QString> overviewSummary = copySummary(*area);
    ASSERT_TRUE(overviewSummary) << "no summary was copied, see " << screenshots.toStdString();
    EXPECT_TRUE(overviewSummary->contains(QStringLiteral("Raptor Lake-S")))
        << overviewSummary->toStdString();
    EXPECT_FALSE(overviewSummary->contains(QStringLiteral("显示器")));

    // "详细配置" detects the detailed pass and writes sysInfo.txt.
    ASSERT_TRUE(showDetailTab(*area));
    ASSERT_TRUE(
        waitFor([&] { return QFile::exists(desktopFile("sysInfo.txt")); }, kDetectionBoundMs))
        << program.readAll().toStdString();
    const std::optional<QImage> detail = settledGrab(*area);
    ASSERT_TRUE(detail);
    ASSERT_TRUE(detail->save(screenshots + "/detail.png"));

    std::set<std::string> acpiPaths, texts;
    {
        QFile report(desktopFile("sysInfo.txt"));
        ASSERT_TRUE(report.open(QIODevice::ReadOnly));
        collectValues(nlohmann::json::parse(report.readAll().toStdString()), "", acpiPaths, texts);
    }
    ASSERT_FALSE(acpiPaths.empty());

    // "复制摘要" on the detail tab: the recorded processor's instruction sets, the monitors, and
    // nothing that identifies the machine. A Windows program asks the processor it runs on, so
    // under Wine the instruction sets are this computer's.
    const std::optional<QString> detailSummary = copySummary(*area);
    ASSERT_TRUE(detailSummary) << "no summary was copied, see " << screenshots.toStdString();
    EXPECT_TRUE(detailSummary->contains(
        wine ? QStringLiteral("指令集: SSE3")
             : QStringLiteral("指令集: SSE3, SSSE3, SSE4.1, SSE4.2, AVX, AVX2\n")))
        << detailSummary->toStdString();
    EXPECT_TRUE(detailSummary->contains(QStringLiteral("显示器: 型号: DELL U2722D")));
    {
        QFile report(desktopFile("sysInfo.txt"));
        ASSERT_TRUE(report.open(QIODevice::ReadOnly));
        std::set<std::string> secrets;
        collectSecrets(nlohmann::json::parse(report.readAll().toStdString()), "", secrets);
        EXPECT_GE(secrets.size(), 5u);
        for (const std::string& secret : secrets) {
            EXPECT_FALSE(detailSummary->contains(QString::fromStdString(secret))) << secret;
        }
    }

    // Clicking a device path copies exactly that path. The values are tried top to bottom until
    // an ACPI path is met, scrolling the page when the visible ones hold none; each click must
    // copy a whole value of the report.
    std::optional<std::string> copiedAcpiPath;
    QString previous;
    int valuesSeen = 0;
    QImage page = *detail;
    for (int scrolls = 0; scrolls < 8 && !copiedAcpiPath; ++scrolls) {
        if (scrolls > 0) {
            runTool(QStringLiteral("xdotool"),
                    {QStringLiteral("mousemove"), QStringLiteral("--sync"),
                     QString::number(area->x() + area->width() / 2),
                     QString::number(area->y() + area->height() / 2), QStringLiteral("click"),
                     QStringLiteral("--repeat"), QStringLiteral("5"), QStringLiteral("5")});
            const std::optional<QImage> scrolled = settledGrab(*area);
            ASSERT_TRUE(scrolled);
            page = *scrolled;
        }
        for (const QPoint& value : copyableValueUnderlines(page, 60)) {
            ++valuesSeen;
            click(area->topLeft() + value);
            QString copied;
            waitFor(
                [&] {
                    copied = clipboardText();
                    return !copied.isEmpty() && copied != previous;
                },
                5000);
            if (copied.isEmpty() || copied == previous) {
                continue; // seen before the page scrolled
            }
            previous = copied;
            EXPECT_TRUE(texts.count(copied.toStdString())) << copied.toStdString();
            if (copied.startsWith(QStringLiteral("\\_SB"))) {
                copiedAcpiPath = copied.toStdString();
                break;
            }
        }
    }
    EXPECT_GT(valuesSeen, 0) << "no clickable value found, see " << screenshots.toStdString();
    ASSERT_TRUE(copiedAcpiPath) << "no ACPI path was copied";
    EXPECT_TRUE(acpiPaths.count(*copiedAcpiPath)) << *copiedAcpiPath;

    // Both snapshots are stored before the program goes.
    ASSERT_TRUE(waitFor([&] { return bothSnapshotsStored(); }, kSettleBoundMs));
    stop();

    // Second start: both tabs show the stored snapshots at once; nothing is detected, no
    // report is written.
    ASSERT_TRUE(QFile::remove(desktopFile("sysInfo-preview.txt")));
    ASSERT_TRUE(QFile::remove(desktopFile("sysInfo.txt")));
    ASSERT_TRUE(QFile::remove(standInLog()));
    area = start();
    ASSERT_TRUE(area);
    // Each tab must come to show what the first start showed once detected.
    const auto settlesAs = [&](const QImage& expected, const QString& file) {
        std::optional<QImage> shown;
        const bool same = waitFor(
            [&] {
                shown = settledGrab(*area);
                return shown && differingShare(*shown, expected) < 0.01;
            },
            kSettleBoundMs);
        if (shown) {
            shown->save(screenshots + "/" + file);
        }
        return same;
    };
    EXPECT_TRUE(settlesAs(*overview, QStringLiteral("overview-second-start.png")));
    // The stored snapshot, shown without a detection, gives the same summary.
    lastSummary.clear();
    EXPECT_EQ(copySummary(*area), overviewSummary);
    ASSERT_TRUE(showDetailTab(*area));
    EXPECT_TRUE(settlesAs(*detail, QStringLiteral("detail-second-start.png")));
    EXPECT_FALSE(QFile::exists(standInLog())) << "the second start ran PowerShell queries";
    EXPECT_FALSE(QFile::exists(desktopFile("sysInfo-preview.txt")));
    EXPECT_FALSE(QFile::exists(desktopFile("sysInfo.txt")));
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
