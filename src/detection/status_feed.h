#pragma once

#include <QObject>
#include <QString>

#include <string>

namespace quelbo {

// The broadcast stream of progress texts. Listeners connect to `status`; each text reaches
// them after the publishing call has returned (queued), in publishing order. Texts published
// while nobody listens are lost. The feed lives as long as the process and is never closed.
class StatusFeed final : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Queues the text for every listener.
    void publish(const std::string& text);

signals:
    void status(const QString& text);
};

} // namespace quelbo
