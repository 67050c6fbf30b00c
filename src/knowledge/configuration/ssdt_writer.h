#pragma once

// The machine's own SSDTs, written as AML: the tables the plan names that can be made from what
// the detection found, each at this firmware's ACPI paths, and for the others what the user must
// do instead. A path the detection could not read falls back to the platform's usual one and
// the table says so (unconfirmed, with how to check it in Device Manager).

#include "knowledge/advice/config_plan.h"
#include "knowledge/configuration/acpi_facts.h"
#include "knowledge/configuration/aml.h"

#include <string>
#include <vector>

namespace quelbo {

struct SsdtFile {
    std::string fileName; // "SSDT-EC-USBX.aml", under EFI/OC/ACPI
    aml::Bytes bytes;
    std::string comment; // ACPI/Add's Comment
    // What the table assumed where the detection could not tell, for the user to check.
    std::vector<std::string> unconfirmed;
};

struct SsdtSet {
    std::vector<SsdtFile> tables;
    // The plan's SSDTs Quelbo does not write, each with what to do instead.
    std::vector<std::string> manual;
    // The table needs the ACPI patch _OSI → XOSI (SSDT-XOSI).
    bool needsXosiPatch = false;
};

// The tables of an available plan; an unavailable plan gives none. `facts` as acpiFactsOf the
// same snapshot.
SsdtSet writeSsdts(const ConfigPlan& plan, const AcpiFacts& facts);

} // namespace quelbo
