#pragma once

#include <QString>
#include <QWidget>

#include <chrono>
#include <deque>

class QTimer;

namespace quelbo {

class ElidedLabel;

// The window's bottom message bar: shows one message at a time over the bottom of its parent,
// each for the display time, then the next one queued, then hides itself.
class MessageBar : public QWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kDisplayTime{2000};

    // The bar covers the bottom of parent and follows its size.
    explicit MessageBar(QWidget* parent, std::chrono::milliseconds displayTime = kDisplayTime);

    // Queues the message; it is shown at once when no other message is showing.
    void showMessage(const QString& message);

    // The message shown now; empty when the bar is hidden.
    const QString& currentMessage() const { return current_; }
    std::size_t queuedCount() const { return queue_.size(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    bool darkTheme() const;
    void applyColors();
    void showNext();
    void placeAtBottom();

    std::deque<QString> queue_;
    QString current_;
    QTimer* timer_;
    ElidedLabel* firstLine_;
    ElidedLabel* otherLines_;
};

} // namespace quelbo
