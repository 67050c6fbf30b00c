// The stand-in `powershell` for machines without Windows PowerShell. Takes `-Command <script>`
// as the probes pass it, recognises which query the script is (query_table.cpp) and prints the
// answer a recorded machine under samples/ gave to it, with its exit code; a batch or a joined
// run gets one document of the recorded values of what it names. QUELBO_SAMPLE_MACHINE
// chooses the machine (a folder name under samples/ or a path); intel-desktop is the default.
//
// A script it does not recognise, or a device the recording does not know, gets exit code 1
// and a line on standard error, as a failing script would: a changed script is noticed rather
// than answered. With QUELBO_SAMPLE_LOG set to a file, every call appends one line to it (query
// kind, instance IDs or joined query kinds, outcome), so that tests can tell that every query
// was answered.
// Started with Quelbo's loop script as its -Command (PowerShellRunner), it answers the scripts
// written to its standard input one after another, as Windows PowerShell runs that loop: each
// framed as its length in bytes on a line and its UTF-8 bytes, each answer followed by the
// loop's end mark and exit code on standard output and the mark on standard error; it ends with
// exit code 0 when its input ends.
// QUELBO_STANDIN_DELAY_MS makes every start last that many milliseconds longer before it
// answers, as Windows PowerShell takes 0.2 to 1 s to start.
//
// Faults of real PCs (recorded_machine.h), each naming the query it strikes as <kind> or, for a
// per-device query, <kind>:<instance ID>: QUELBO_STANDIN_WARNING makes the query warn, as the
// console host prints a warning on standard output; QUELBO_STANDIN_HANG makes it hang for
// QUELBO_STANDIN_HANG_MS milliseconds, what was printed before it already written out.
//
// Built for Windows (the Windows program's tests under Wine), it writes what it prints in the
// console's code page, as Windows PowerShell does when its output goes into a pipe: the
// recordings hold UTF-8, so the program under test decodes exactly what it would on a PC.

#include "query_table.h"
#include "recorded_machine.h"
#include "support/console_bytes.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <thread>

namespace {

using namespace quelbo::standin;

constexpr const char* kPrefix = "powershell (Quelbo stand-in): ";

void appendToLog(const std::string& kind, const std::string& instanceId,
                 const std::string& outcome) {
    const char* log = std::getenv("QUELBO_SAMPLE_LOG");
    if (log == nullptr || *log == '\0') {
        return;
    }
    std::string line = kind + "\t" + (instanceId.empty() ? "-" : instanceId) + "\t" + outcome;
    for (char& c : line) {
        if (c == '\n' || c == '\r') {
            c = ' ';
        }
    }
    line.push_back('\n');
    // One appending write: the many stand-ins of one detection run at the same time.
#ifdef _WIN32
    const HANDLE file = CreateFileA(log, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        DWORD written = 0;
        WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
        CloseHandle(file);
    }
#else
    const int fd = ::open(log, O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd >= 0) {
        [[maybe_unused]] const ssize_t written = ::write(fd, line.data(), line.size());
        ::close(fd);
    }
#endif
}

void writeAll(std::FILE* stream, const std::string& text) {
    const std::string bytes = quelbo::test::asConsoleBytes(text);
    std::fwrite(bytes.data(), 1, bytes.size(), stream);
    std::fflush(stream);
}

// A fault's query from its variable: <kind> or <kind>:<instance ID>.
std::optional<FaultTarget> faultTarget(const char* variable) {
    const char* value = std::getenv(variable);
    if (value == nullptr || *value == '\0') {
        return std::nullopt;
    }
    const std::string text = value;
    const std::size_t colon = text.find(':');
    if (colon == std::string::npos) {
        return FaultTarget{text, {}};
    }
    return FaultTarget{text.substr(0, colon), text.substr(colon + 1)};
}

Faults faultsFromEnvironment() {
    Faults faults;
    faults.warning = faultTarget("QUELBO_STANDIN_WARNING");
    faults.hang = faultTarget("QUELBO_STANDIN_HANG");
    if (const char* hangMs = std::getenv("QUELBO_STANDIN_HANG_MS")) {
        faults.hangFor = std::chrono::milliseconds(std::atoll(hangMs));
    }
    return faults;
}

} // namespace

namespace {

// Answers one script as Windows PowerShell would run it: what it prints, and the exit code.
int answerScript(const std::string& script) {
    const Recognition recognition = recogniseScript(script);
    if (!recognition.query) {
        writeAll(stderr, std::string(kPrefix) + "unrecognised script (" + recognition.problem +
                             "):\n" + script + "\n");
        appendToLog("unrecognised", "", recognition.problem);
        return 1;
    }
    const RecognisedQuery& query = *recognition.query;
    const std::string kind(query.kind->name);

    const char* chosen = std::getenv("QUELBO_SAMPLE_MACHINE");
    try {
        const RecordedMachine machine(sampleFolder(chosen ? chosen : "", QUELBO_SAMPLES_FOLDER));
        std::string ids = query.instanceId;
        for (const std::string& id : query.instanceIds) {
            ids += (ids.empty() ? "" : " ") + id;
        }
        for (const JoinedPart& part : query.parts) {
            ids += (ids.empty() ? "" : " ") + std::string(part.kind->name);
        }
        std::string missing;
        const std::optional<PlayedAnswer> played = playAnswer(
            machine, query, faultsFromEnvironment(),
            [&](const RecordedAnswer& answer) {
                return RecordedText{machine.read(answer.standardOutputFile),
                                    machine.read(answer.standardErrorFile)};
            },
            missing);
        if (!played) {
            writeAll(stderr,
                     std::string(kPrefix) + "the recorded machine " + machine.folder().string() +
                         " holds no answer to the " + kind + " query" +
                         (missing.empty() || missing == kind ? "" : " for " + missing) + "\n");
            appendToLog(kind, ids, "no recorded answer");
            return 1;
        }
        appendToLog(kind, ids, "answered");
        // Each piece as soon as it is due, so that a run killed at its time limit leaves what
        // came before behind, as PowerShell's console writes each line at once.
        for (const PlayedAnswer::Piece& piece : played->standardOutput) {
            std::this_thread::sleep_for(piece.after);
            writeAll(stdout, piece.text);
        }
        writeAll(stderr, played->standardError);
        return played->exitCode;
    } catch (const SampleError& error) {
        writeAll(stderr, std::string(kPrefix) + error.what() + "\n");
        appendToLog(kind, query.instanceId, std::string("sample error: ") + error.what());
        return 1;
    }
}

// The end mark of Quelbo's loop script (`$quelboEnd = '<mark>'`), when the script is that loop.
std::optional<std::string> loopEndMark(const std::string& script) {
    const std::string anchor = "$quelboEnd = '";
    const std::size_t at = script.find(anchor);
    if (at == std::string::npos ||
        script.find("[Console]::OpenStandardInput()") == std::string::npos) {
        return std::nullopt;
    }
    const std::size_t end = script.find('\'', at + anchor.size());
    if (end == std::string::npos) {
        return std::nullopt;
    }
    return script.substr(at + anchor.size(), end - at - anchor.size());
}

// The loop: a script's length in bytes on a line, then its UTF-8 bytes; after each answer the
// mark and the exit code on standard output, the mark on standard error. Ends, with exit code 0,
// when standard input ends.
int answerScriptsFromInput(const std::string& endMark) {
    while (true) {
        std::string header;
        int c = 0;
        while ((c = std::fgetc(stdin)) != EOF && c != '\n') {
            header.push_back(static_cast<char>(c));
        }
        if (c == EOF) {
            return 0;
        }
        const std::size_t length =
            static_cast<std::size_t>(std::strtoull(header.c_str(), nullptr, 10));
        std::string script(length, '\0');
        const std::size_t read = std::fread(script.data(), 1, length, stdin);
        script.resize(read);
        const int exitCode = answerScript(script);
        // The mark follows the host's error lines and output lines, as each ends with a line end.
        std::fputs((endMark + "\r\n").c_str(), stderr);
        std::fflush(stderr);
        std::fputs((endMark + " " + std::to_string(exitCode) + "\r\n").c_str(), stdout);
        std::fflush(stdout);
        if (read < length) {
            return 0;
        }
    }
}

} // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
    // The recordings keep PowerShell's own line ends; text mode would add a second CR to each.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    _setmode(_fileno(stdin), _O_BINARY);
#endif
    if (argc < 3 || std::string(argv[1]) != "-Command") {
        std::cerr << kPrefix << "expected -Command followed by a script\n";
        appendToLog("unrecognised", "", "not called as -Command <script>");
        return 1;
    }
    // PowerShell joins the words after -Command into one script.
    std::string script = argv[2];
    for (int i = 3; i < argc; ++i) {
        script.append(" ").append(argv[i]);
    }

    if (const char* delay = std::getenv("QUELBO_STANDIN_DELAY_MS")) {
        std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(delay)));
    }
    if (const std::optional<std::string> endMark = loopEndMark(script)) {
        return answerScriptsFromInput(*endMark);
    }
    return answerScript(script);
}
