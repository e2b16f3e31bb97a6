#include "core/data_folder.h"

#include <QDir>

#include "core/common_services.h"

namespace kaq {

QString DataFolderPath() {
    QString documents = GetMyDocumentsPath();
    if (documents.isEmpty()) documents = QDir::homePath();
    return QDir(documents).filePath("REZIRader") + "/";
}

}  // namespace kaq
