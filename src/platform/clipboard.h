#pragma once

#include <QCoroTask>
#include <QString>

namespace quelbo {

// The system clipboard, for plain text only.
class Clipboard {
public:
    virtual ~Clipboard() = default;

    // Completes with true once the clipboard holds exactly this text, false when the platform
    // did not take it.
    virtual QCoro::Task<bool> setText(QString text) = 0;
};

// The clipboard of the running Qt GUI application.
class QtClipboard final : public Clipboard {
public:
    QCoro::Task<bool> setText(QString text) override;
};

} // namespace quelbo
