#include "cli/report_command.h"

#include "cli/report_text.h"
#include "detection/efi_writer.h"
#include "detection/status_feed.h"
#include "knowledge/advice/assessment.h"
#include "knowledge/configuration/config_fragment.h"
#include "model/records.h"
#include "model/redaction.h"
#include "platform/diagnostics.h"
#include "platform/files.h"
#include "presentation/advice_view.h"

#include <QCoreApplication>
#include <QObject>

#include <exception>
#include <memory>

namespace quelbo {

ReportOptions parseReportArguments(const std::vector<std::string>& arguments) {
    ReportOptions options;
    std::optional<std::string> profileArgument;
    for (std::size_t index = 0; index < arguments.size(); ++index) {
        const std::string& argument = arguments[index];
        std::optional<ReportProfile> profile;
        if (argument == "--overview") {
            profile = ReportProfile::Overview;
        } else if (argument == "--detailed") {
            profile = ReportProfile::Detailed;
        } else if (argument == "--all") {
            profile = ReportProfile::All;
        } else if (argument == "--text") {
            options.text = true;
        } else if (argument == "--redact") {
            options.redact = true;
        } else if (argument == "--plan") {
            options.plan = true;
        } else if (argument == "--plist") {
            options.plist = true;
        } else if (argument == "--efi") {
            if (index + 1 >= arguments.size() || arguments[index + 1].empty()) {
                throw UsageError("--efi needs the folder to write into");
            }
            options.efiFolder = arguments[++index];
        } else if (argument == "--help" || argument == "-h") {
            options.help = true;
        } else {
            throw UsageError("unknown argument: " + argument);
        }
        if (profile) {
            // Repeating a profile is harmless; two different ones leave no meaning.
            if (profileArgument && *profileArgument != argument) {
                throw UsageError(*profileArgument + " and " + argument + " exclude each other");
            }
            profileArgument = argument;
            options.profile = *profile;
        }
    }
    if (options.plist && !options.plan) {
        throw UsageError("--plist needs --plan");
    }
    if (options.plan && options.text) {
        throw UsageError("--plan and --text exclude each other");
    }
    if (options.efiFolder && (options.plan || options.text)) {
        throw UsageError("--efi excludes --plan and --text");
    }
    // The plan reads the input devices and Bluetooth, which only every category brings.
    if ((options.plan || options.efiFolder) && !profileArgument) {
        options.profile = ReportProfile::All;
    }
    return options;
}

std::string_view reportUsage() {
    return "Usage: quelbo-report [--overview | --detailed | --all] [--text | --plan [--plist]]\n"
           "                     [--redact] [--efi FOLDER]\n"
           "\n"
           "Detects this PC's hardware through Windows PowerShell and prints the result.\n"
           "\n"
           "  --overview  the categories of the overview tab\n"
           "  --detailed  the categories of the detail tab (the default)\n"
           "  --all       every category, on the detailed pass\n"
           "  --text      a readable summary with the verdicts instead of the JSON snapshot\n"
           "  --plan      a starter OpenCore configuration plan (Mac model, kexts, SSDTs,\n"
           "              device properties, boot arguments, quirks, firmware settings), each\n"
           "              line with its reason; detects every category unless a profile is\n"
           "              given\n"
           "  --plist     with --plan: the plan's config.plist fragment (Apple XML plist)\n"
           "  --efi FOLDER  writes FOLDER/EFI: an OpenCore 1.0.7 config.plist for this machine,\n"
           "              its SSDTs and EFI/OC/Quelbo-待办.txt, the list of the files to add\n"
           "              (OpenCore's own, the drivers and kexts) and what is left to do (the\n"
           "              serial number and MLB); nothing is downloaded, and an existing EFI\n"
           "              folder is left alone; detects every category unless a profile is given\n"
           "  --redact    serial numbers, the Windows product ID, the computer name, the network\n"
           "              adapters' MAC addresses and the EDID serials replaced by a marker, for\n"
           "              posting the report in public\n"
           "\n"
           "Status texts and diagnostic lines go to standard error. The exit code is 0 when\n"
           "the detection produced a snapshot and 1 otherwise.\n";
}

DetectionProfile detectionProfile(ReportProfile profile) {
    switch (profile) {
    case ReportProfile::Overview:
        return DetectionProfile::ofTab(kOverviewSnapshotKey);
    case ReportProfile::Detailed:
        return DetectionProfile::ofTab(kDetailSnapshotKey);
    case ReportProfile::All:
        break;
    }
    return DetectionProfile::everything();
}

Json reportJson(const SystemSnapshot& snapshot, const Assessment& assessment,
                const Json& deviceMaps) {
    Json report = snapshot.toJson();
    for (const auto& [key, value] : deviceMaps.items()) {
        // The snapshot's "System" is the computer system record; the device map goes beside it.
        report[key == "System" ? "SystemDevices" : key] = value;
    }
    // After every key a reader of earlier reports knows.
    report["Conclusion"] = conclusionJson(assessment.conclusion);
    report["Plan"] = planJson(assessment.plan);
    return report;
}

QCoro::Task<std::optional<std::string>>
runReport(ReportOptions options, HardwareInfoService& service, std::FILE* status, bool colour) {
    const DetectionProfile request = detectionProfile(options.profile);
    auto listener = std::make_unique<QObject>();
    QObject::connect(
        &service.statusFeed(), &StatusFeed::status, listener.get(),
        [status](const QString& text) { writeConsoleLine(status, text.toStdString()); });

    // A failed detection has already said why on the status feed.
    bool failed = false;
    try {
        co_await service.detect(request);
    } catch (...) {
        failed = true;
    }
    // Status texts arrive queued; deliver the last ones before the listener goes.
    QCoreApplication::sendPostedEvents();
    listener.reset();

    const std::shared_ptr<const SystemSnapshot> snapshot =
        failed ? nullptr : service.cachedSnapshot(request.snapshotKey);
    if (!snapshot) {
        co_return std::nullopt;
    }
    try {
        Json deviceMaps = service.deviceMaps(request.snapshotKey);
        // Everything concluded about the snapshot, once, for whichever output is asked for.
        const Assessment assessment = assessSnapshot(*snapshot, deviceMaps);
        if (options.efiFolder) {
            const EfiFolder efi =
                composeEfiFolder(assessment, *snapshot, deviceMaps, freshConfigIdentity());
            if (!efi.available) {
                writeConsoleLine(status, "quelbo-report: no EFI folder: " + efi.unavailable);
                co_return std::nullopt;
            }
            try {
                const EfiWriteResult written =
                    writeEfiFolder(efi, *options.efiFolder, ExistingEfi::Refuse);
                std::string summary = "EFI folder written: " + written.efiFolder + "\n";
                for (const EfiFile& file : efi.files) {
                    summary += "  " + file.path + "\n";
                }
                summary += std::string("Still to do: ") + kEfiTodoFile + "\n";
                co_return summary;
            } catch (const FileError& error) {
                writeConsoleLine(status, std::string("quelbo-report: ") + error.what());
                co_return std::nullopt;
            }
        }
        if (options.plan) {
            // The plan names no serial numbers, so it is the same redacted or not.
            co_return options.plist ? configFragment(assessment.plan) : planText(assessment.plan);
        }
        if (options.text) {
            if (!options.redact) {
                co_return formatSnapshotText(*snapshot, assessment, colour, service.diagnostics(),
                                             deviceMaps);
            }
            // The summary is drawn from the redacted JSON, so that it cannot show anything the
            // JSON would not; redaction changes nothing the assessment rests on.
            const SystemSnapshot redacted =
                SystemSnapshot::fromJson(redactReport(snapshot->toJson()));
            co_return formatSnapshotText(redacted, assessment, colour, service.diagnostics(),
                                         redactReport(deviceMaps));
        }
        const Json report = reportJson(*snapshot, assessment, deviceMaps);
        co_return toReportJson(options.redact ? redactReport(report) : report);
    } catch (const std::exception& error) {
        service.diagnostics().write("quelbo-report: ", error.what());
    }
    co_return std::nullopt;
}

} // namespace quelbo
