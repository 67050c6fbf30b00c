#pragma once

#include "ui/elided_label.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace quelbo {

class Clipboard;
class DiagnosticLog;
class MessageBar;

// A value a user pastes elsewhere (a device path, EDID): at most two lines, cut with an
// ellipsis, underlined as clickable. A click puts the whole value on the clipboard and, once
// the clipboard has it, shows the value and "文本已复制到剪贴板" in the window's message bar.
class CopyableText : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxLines = 2;

    // The clipboard and the log (where a failed copy is written) are borrowed and must outlive
    // every click; the message bar may go first.
    CopyableText(QString value, Clipboard& clipboard, DiagnosticLog& diagnostics,
                 MessageBar* messageBar, QWidget* parent = nullptr);

    const QString& value() const { return value_; }
    // The lines drawn at the current width.
    QStringList shownLines() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    int textHeight(int lines) const;

    QString value_;
    mutable TextMeasurements measurements_;
    Clipboard& clipboard_;
    DiagnosticLog& diagnostics_;
    QPointer<MessageBar> messageBar_;
    bool pressed_ = false;
};

// The message shown after a value was copied.
QString copiedMessage(const QString& value);

// Puts text on the clipboard and, once it is there, shows message on the bar (when the bar
// still exists). Runs on by itself: a failure becomes a diagnostic line, never an exception.
QCoro::Task<void> copyToClipboard(Clipboard& clipboard, DiagnosticLog& diagnostics,
                                  QPointer<MessageBar> messageBar, QString text, QString message);

} // namespace quelbo
