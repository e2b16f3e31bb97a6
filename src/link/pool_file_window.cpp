/*
 * Builds the window that displays a decoded pool file and keeps the single instance of it. The
 * constructor lays out empty widgets once; ShowFile then refills them for each file, so nothing of
 * the previous file remains. ThePoolFileWindow creates the instance on first use and
 * DestroyPoolFileWindow ends it.
 */
#include "link/pool_file_window.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <memory>

namespace kaq::link {
namespace {

std::unique_ptr<PoolFileWindow> gWindow;

QListWidget* List(const QString& name, bool fixed, QWidget* parent) {
    auto* list = new QListWidget(parent);
    list->setObjectName(name);
    // The lines are padded with blanks to form columns, which line up only in a fixed-width font.
    if (fixed) list->setFont(QFont(QStringLiteral("Courier New"), 9));
    return list;
}

}  // namespace

PoolFileWindow::PoolFileWindow(QWidget* parent) : KaqDialog(QStringLiteral("frmGetPFTI"), parent) {
    setWindowTitle(QStringLiteral("Decoding Fencing Time XML"));
    auto* grid = new QGridLayout(this);
    tree_ = new QTreeWidget(this);
    tree_->setObjectName(QStringLiteral("TreeView1"));
    tree_->setHeaderHidden(true);
    tree_->setMinimumSize(230, 420);
    grid->addWidget(tree_, 0, 0, 9, 1);
    nodes_ = List(QStringLiteral("lstNodeList"), false, this);
    nodes_->setMinimumWidth(170);
    grid->addWidget(nodes_, 0, 1, 9, 1);

    // Each row names a caption, the object names of its two labels and the member that receives
    // the value label. The loop below fills grid rows 0 to 6, so the headings land in row 7 and
    // the fencer list in row 8.
    const struct {
        const char *caption, *captionName, *valueName;
        QLabel** value;
    } rows[] = {{"Tournament:", "Label1", "lblTournName", &tournament_}, {"Event:", "Label3", "lblEventName", &event_},
                {"Date:", "Label2", "lblEventDate", &date_},         {"Time:", "Label5", "lblEventTime", &time_},
                {"Strip:", "Label4", "lblStrip", &strip_},           {"Number of Fencers:", "Label6", "lblNumFencers", &fencerCount_},
                {"Number of Bouts:", "Label7", "lblNumBouts", &boutCount_}};
    int row = 0;
    for (const auto& r : rows) {
        grid->addWidget(NamedLabel(QLatin1String(r.captionName), QLatin1String(r.caption), this), row, 2);
        *r.value = NamedLabel(QLatin1String(r.valueName), QString(), this);
        grid->addWidget(*r.value, row, 3);
        ++row;
    }
    auto* headings = NamedLabel(QStringLiteral("Label8"), QStringLiteral("#  Name").leftJustified(32) +
                                                              QStringLiteral("Club").leftJustified(10) +
                                                              QStringLiteral("Country"),
                                this);
    headings->setFont(QFont(QStringLiteral("Courier New"), 9));
    grid->addWidget(headings, row++, 2, 1, 2);
    fencers_ = List(QStringLiteral("lstFTList"), true, this);
    fencers_->setMinimumWidth(440);
    grid->addWidget(fencers_, row++, 2, 1, 2);
    grid->addWidget(NamedLabel(QStringLiteral("Label9"), QStringLiteral("Bout Order"), this), 0, 4);
    order_ = List(QStringLiteral("lstBoutOrder"), true, this);
    order_->setMaximumWidth(110);
    grid->addWidget(order_, 1, 4, 8, 1);
    auto* quit = new QPushButton(QStringLiteral("Quit"), this);
    quit->setObjectName(QStringLiteral("cmdDone"));
    connect(quit, &QPushButton::clicked, this, &KaqDialog::closeDialog);
    grid->addWidget(quit, 9, 4);
    setDefaultButton(quit);
}

void PoolFileWindow::ShowFile(const PoolFile& file) {
    tree_->clear();
    nodes_->clear();
    // Runs parallel to file.Nodes: entry i is the tree item of node i. The decoder stores an
    // element before its contents, so a parent's item exists by the time a child looks it up.
    std::vector<QTreeWidgetItem*> items;
    items.reserve(file.Nodes.size());
    for (const PoolFileNode& node : file.Nodes) {
        // A node with no parent, or one whose parent index is not built yet, goes to the top
        // level.
        QTreeWidgetItem* parent = node.Parent >= 0 && node.Parent < static_cast<int>(items.size()) ? items[node.Parent] : nullptr;
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree_);
        item->setText(0, node.Text);
        items.push_back(item);
        nodes_->addItem(node.Text);
    }
    tree_->expandAll();
    tournament_->setText(file.TournamentName);
    event_->setText(file.EventName);
    date_->setText(file.EventDate);
    time_->setText(file.EventTime);
    strip_->setText(file.Strip);
    fencers_->clear();
    for (const PoolFileFencer& f : file.Fencers) fencers_->addItem(PoolFileSummaryLine(f));
    order_->clear();
    order_->addItems(PoolFileOrderLines(file));
    // These count what was kept, not what the file held: a file with 18 fencers shows 16, and a
    // bout left out is not counted.
    fencerCount_->setText(QString::number(file.Fencers.size()));
    boutCount_->setText(QString::number(file.Bouts.size()));
}

// The window stays owned here, so callers must not delete it, and a pointer kept across
// DestroyPoolFileWindow dangles.
PoolFileWindow* ThePoolFileWindow() {
    if (!gWindow) gWindow = std::make_unique<PoolFileWindow>();
    return gWindow.get();
}

// Qt widgets must be gone before the QApplication is, and a static would otherwise last until
// after main returns. Without a window this does nothing, and a later ThePoolFileWindow builds a
// new one.
void DestroyPoolFileWindow() {
    gWindow.reset();
}

}  // namespace kaq::link
