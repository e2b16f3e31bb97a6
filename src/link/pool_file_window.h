#pragma once
#include "core/dialog.h"
#include "link/pool_file_import.h"

class QLabel;
class QListWidget;
class QTreeWidget;

// frmGetPFTI, "Decoding Fencing Time XML": shows what a pool file held, the document as a tree,
// its nodes, one line per fencer and the bout order. It only shows; the import is the file's
// decoding and the link's one step.
namespace kaq::link {

class PoolFileWindow : public KaqDialog {
    Q_OBJECT
public:
    explicit PoolFileWindow(QWidget* parent = nullptr);
    // Fills the window from a decoded file.
    void ShowFile(const PoolFile& file);

private:
    QTreeWidget* tree_ = nullptr;
    QListWidget* nodes_ = nullptr;
    QListWidget* fencers_ = nullptr;
    QListWidget* order_ = nullptr;
    QLabel *tournament_ = nullptr, *event_ = nullptr, *date_ = nullptr, *time_ = nullptr, *strip_ = nullptr;
    QLabel *fencerCount_ = nullptr, *boutCount_ = nullptr;
};

PoolFileWindow* ThePoolFileWindow();
void DestroyPoolFileWindow();

}  // namespace kaq::link
