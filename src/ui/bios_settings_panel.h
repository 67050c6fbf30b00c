#pragma once

#include "model/records.h"
#include "platform/diagnostics.h"

#include <QString>
#include <QWidget>

namespace quelbo {

// The firmware settings that matter for a macOS installation, each on or off, blue when it is
// in the state it should have and red when the user has to change it, under the heading
// "当前BIOS设置" and above the fixed notes that explain the colours. The Resizable BAR and
// Above 4G Decoding states are those of the reference GPU (the first discrete adapter, else
// the first integrated one). Shown for snapshots that hold the AHCI result and the GPU list.
class BiosSettingsPanel : public QWidget {
    Q_OBJECT
public:
    // Reads the GPU, AHCI, Disk, SecureBoot and CSM entries while it is built; keeps nothing.
    // Choosing the reference GPU may write a diagnostic line to the log.
    BiosSettingsPanel(const SystemSnapshot& snapshot, DiagnosticLog& diagnostics,
                      QWidget* parent = nullptr);
};

// The notes under the settings.
const QString& biosNotesText();

} // namespace quelbo
