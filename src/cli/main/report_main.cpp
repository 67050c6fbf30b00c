// quelbo-report: the window program's detection without a window, its snapshot on standard
// output.

#include "cli/report_command.h"
#include "detection/backend_choice.h"
#include "detection/hardware_info_service.h"
#include "platform/diagnostics.h"
#include "platform/process_runner.h"
#include "platform/terminal.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

int main(int argc, char** argv) {
    using namespace quelbo;
    QCoreApplication application(argc, argv);
    // Standard output carries the report alone.
    StreamDiagnosticLog diagnostics(stderr);

    ReportOptions options;
    try {
        // Qt's arguments are the command line as Windows holds it (UTF-16), so that a folder
        // with Chinese characters arrives whole whatever the console's code page; as UTF-8,
        // which every path function of the program takes.
        std::vector<std::string> arguments;
        const QStringList all = QCoreApplication::arguments();
        for (qsizetype i = 1; i < all.size(); ++i) {
            arguments.push_back(all[i].toStdString());
        }
        options = parseReportArguments(arguments);
    } catch (const UsageError& error) {
        std::fprintf(stderr, "quelbo-report: %s\n\n", error.what());
        std::fwrite(reportUsage().data(), 1, reportUsage().size(), stderr);
        return 1;
    }
    if (options.help) {
        std::fwrite(reportUsage().data(), 1, reportUsage().size(), stdout);
        return 0;
    }

    QtProcessRunner processes;
    BackendSelection backend = selectHardwareBackend(processes, diagnostics);
    // On standard error with the diagnostics: standard output carries the report alone.
    writeConsoleLine(stderr, backend.description);
    HardwareInfoService service(std::move(backend.operations), diagnostics);
    const bool colour = options.text && enableTerminalColours(stdout);

    QEventLoop loop;
    bool done = false;
    std::optional<std::string> report;
    auto drive = [&]() -> QCoro::Task<void> {
        report = co_await runReport(options, service, stderr, colour);
        done = true;
        loop.quit();
    };
    auto task = drive();
    if (!done) {
        loop.exec();
    }
    if (!report) {
        return 1;
    }
    std::fwrite(report->data(), 1, report->size(), stdout);
    std::fflush(stdout);
    return 0;
}
