/*
 * Turns one fuzz input into scripted process output, runs Windows probes on it and aborts when a
 * result breaks a rule. The input's bytes are cut into sections, a rig hands these to its runner
 * and resets its probe, and the runner then picks a section for each script by the text the script
 * contains. The check functions look at what the probe or a decoder produced, and a broken rule
 * ends in fail(), which does not return. The rigs outlive single inputs, so state has to be reset
 * through fresh() before each one.
 */
#include "fuzz_support.h"

#include "backends/windows/pnp_inventory.h"
#include "platform/diagnostics.h"
#include "support/session_over_runs.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>

namespace quelbo::fuzz {

// The result has at least one element: empty input gives one empty section, and a trailing
// separator adds an empty last one.
std::vector<std::string> sections(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> parts(1);
    for (std::size_t i = 0; i < size; ++i) {
        const char c = static_cast<char>(data[i]);
        if (c == kSectionSeparator) {
            parts.emplace_back();
        } else {
            parts.back().push_back(c);
        }
    }
    return parts;
}

// The count must not be zero, since it is the divisor. With count 5, a first byte of 7 chooses 2.
// The returned view points into data and is valid only as long as that buffer.
std::pair<std::size_t, std::string_view> choose(const std::uint8_t* data, std::size_t size,
                                                std::size_t count) {
    if (size == 0) {
        return {0, {}};
    }
    return {data[0] % count, std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1)};
}

QCoro::Task<ProcessResult> SectionRunner::run(QString, QStringList arguments,
                                              std::chrono::milliseconds) {
    ++runs;
    const std::string script = arguments.isEmpty() ? std::string() : arguments.last().toStdString();
    // One past the last needle is the fallback slot. With two needles and three sections, a script
    // matching neither gets section 2; with only two sections, it keeps the default result.
    std::size_t slot = needles_.size();
    for (std::size_t i = 0; i < needles_.size(); ++i) {
        if (script.find(needles_[i]) != std::string::npos) {
            slot = i;
            break;
        }
    }
    ProcessResult result;
    if (slot < answers_.size()) {
        const std::string& answer = answers_[slot];
        if (!answer.empty() && answer.front() == kFailedRunMark) {
            result.exitCode = 1;
            result.standardError = answer.substr(1);
        } else {
            result.standardOutput = answer;
        }
    }
    co_return result;
}

QCoro::Task<std::unique_ptr<ProcessSession>> SectionRunner::startSession(QString program,
                                                                         QStringList arguments) {
    co_return std::make_unique<test::SessionOverRuns>(*this, program, arguments);
}

void initialise() {
    // QCoreApplication keeps references to argc and argv, so they must live as long as the
    // application. Being static, everything here is built on the first call only.
    static int argc = 1;
    static char name[] = "quelbo-fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
}

DiagnosticLog& quietLog() {
    class QuietLog final : public DiagnosticLog {
    protected:
        void writeLine(std::string_view, std::string_view) override {}
    };
    static QuietLog log;
    return log;
}

void fail(std::string_view what, std::string_view detail) {
    // A string_view need not end in a null byte, so the lengths are passed explicitly.
    std::fprintf(stderr, "fuzz finding: %.*s %.*s\n", static_cast<int>(what.size()), what.data(),
                 static_cast<int>(detail.size()), detail.data());
    std::fflush(stderr);
    std::abort();
}

void requireSerialisable(const Json& value, std::string_view what) {
    try {
        (void)value.dump();
    } catch (const std::exception& error) {
        fail(what, std::string("cannot be written as JSON: ") + error.what());
    }
}

void requireDeviceMap(const Json& value, std::string_view what) {
    if (!value.is_object()) {
        fail(what, "gave no object: " + value.dump());
    }
    for (const auto& [name, device] : value.items()) {
        if (!device.is_object()) {
            fail(what, "gave a device that is no object: " + name);
        }
    }
    requireSerialisable(value, what);
}

WindowsProbe& PassRigs::fresh(bool overview, std::string_view input) {
    ProbeRig& rig = overview ? overview_ : detailed_;
    return rig.fresh(sections(reinterpret_cast<const std::uint8_t*>(input.data()), input.size()));
}

void takeInventory(WindowsProbe& probe) {
    if (const auto inventory = drive(enumeratePnpDevices(probe)); inventory.error) {
        fail("enumeratePnpDevices failed", errorText(inventory.error));
    }
}

std::optional<Json> parseJson(const std::uint8_t* data, std::size_t size) {
    try {
        return Json::parse(data, data + size);
    } catch (const Json::exception&) {
        return std::nullopt;
    }
}

void requireSortedBuckets(const WindowsProbe& probe) {
    if (probe.buckets.entries().size() != 22) {
        fail("the buckets are not the 22 classes");
    }
    // The type is tested before get_ref, which throws on a value that is not a string.
    for (const auto& [pnpClass, entities] : probe.buckets.entries()) {
        for (const Json& entity : entities) {
            const auto found = entity.is_object() ? entity.find("PNPClass") : entity.end();
            if (found == entity.end() || !found->is_string() ||
                found->get_ref<const std::string&>() != pnpClass) {
                fail("an entity in a bucket of another class", pnpClass + ": " + entity.dump());
            }
        }
    }
    if (probe.chipset.empty()) {
        fail("an empty chipset name");
    }
}

} // namespace quelbo::fuzz
