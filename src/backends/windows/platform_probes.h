#pragma once

#include "model/json.h"
#include "platform/cpuid.h"
#include "backends/windows/windows_probe.h"

#include <QCoroTask>

#include <string_view>

namespace quelbo {

// The probes of the categories that describe the platform rather than single PnP devices. Each
// runs fixed PowerShell scripts and returns the JSON form of its category's record. Failures
// are written as one diagnostic line and give the empty result ({} or []); only
// queryMotherboard can fail, and only on a PCSystemType that is not a number.

// BIOS: {Name, Version, Manufacturer}.
QCoro::Task<Json> queryBios(WindowsProbe& probe);

// CPU: one object per processor with the sixteen Win32_Processor properties, then "Codename"
// and "SIMD Features". The feature list is read through cpuid on the detailed pass only and
// stays null on the overview pass.
QCoro::Task<Json> queryProcessors(WindowsProbe& probe, const CpuidSource& cpuid);

// Motherboard: the base board and the computer system, queried at the same time and merged
// into {Manufacturer, Model, Name, Chipset, Product, Platform}.
QCoro::Task<Json> queryMotherboard(WindowsProbe& probe);

// The two halves of the motherboard: the decoded output of each query, whatever JSON type it
// is, or {} on failure.
QCoro::Task<Json> queryBaseBoard(WindowsProbe& probe);
QCoro::Task<Json> queryComputerSystem(WindowsProbe& probe);

// OperatingSystem: {Caption, CSName, OSArchitecture, BuildNumber, SerialNumber}.
QCoro::Task<Json> queryOperatingSystem(WindowsProbe& probe);

// Memory: one object per module, as the script prints them.
QCoro::Task<Json> queryMemory(WindowsProbe& probe);

// Disk: one object per physical disk, as the script prints them.
QCoro::Task<Json> queryDisks(WindowsProbe& probe);

// The script texts, for the joined run, tests and the stand-in PowerShell.
std::string_view biosScript();
std::string_view processorScript();
std::string_view baseBoardScript();
std::string_view computerSystemScript();
std::string_view operatingSystemScript();
std::string_view memoryScript();
std::string_view diskScript();

} // namespace quelbo
