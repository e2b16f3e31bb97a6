#pragma once
#include <QString>
#include <QTemporaryDir>

namespace kaq::test {

// Points HOME (and the XDG folders) at a fresh temporary folder for as long as it lives,
// so the documents folder, the data folder and the settings store of a test are its own.
class TempHome {
public:
    TempHome();
    ~TempHome();
    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;

    QString path() const { return dir_.path(); }
    QString documents() const { return dir_.path() + "/Documents"; }

private:
    QTemporaryDir dir_;
    QByteArray oldHome_;
    QByteArray oldConfig_;
};

}  // namespace kaq::test
