#pragma once
#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>
#include <memory>

namespace kaq::platform {

// One copy of the program per data folder: a lock file in the folder, and a local socket
// (named after the folder) on which a second start asks the first copy to come forward.
// A lock left by a killed copy is taken over.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(const QString& dataFolder, QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when this process now holds the folder; false when another live copy does.
    bool Acquire();
    // From a second copy: asks the first to come to the front. False when it did not answer.
    bool AskFirstToActivate(int timeoutMs);

    QString serverName() const { return serverName_; }
    static QString ServerNameFor(const QString& dataFolder);

signals:
    void activateRequested();

private:
    void OnConnection();

    QString serverName_;
    QLockFile lock_;
    std::unique_ptr<QLocalServer> server_;
};

}  // namespace kaq::platform
