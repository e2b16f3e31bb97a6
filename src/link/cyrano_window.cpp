/*
 * Keeps the one traffic monitor and fills it from the link's data. WindowFor makes the window on
 * the first traffic change or the first request to show it, and from then on the window refreshes
 * itself through its own connection to trafficChanged. It stays hidden until Present places and
 * shows it. The window holds a reference to the link, so it is deleted when the link is destroyed.
 */
#include "link/cyrano_window.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>

#include "board/scoreboard.h"
#include "link/cyrano_link.h"

namespace kaq::link {
namespace {

// Becomes null by itself when the window is deleted, so WindowFor then makes a new one instead of
// returning a dangling pointer.
QPointer<CyranoWindow> gWindow;

// The program's one monitor; it reads the link, so it goes with it.
CyranoWindow* WindowFor(CyranoLink& link) {
    if (!gWindow) {
        // Made without a parent, so the connection below is what ends its life.
        gWindow = new CyranoWindow(link);
        // Past the application's end the window is left to the system.
        QObject::connect(&link, &QObject::destroyed, gWindow.data(), [] {
            // A widget must not be destroyed once the application object has gone. The window is
            // also the connection's context, so this does not run if the window went first.
            if (QCoreApplication::instance()) delete gWindow.data();
        });
    }
    return gWindow;
}

// Hands back the widget with its own type, so it can be made, named, placed and stored in one
// expression.
template <typename W>
W* Named(W* widget, const char* name, int x, int y, int w, int h) {
    widget->setObjectName(QLatin1String(name));
    widget->setGeometry(x, y, w, h);
    return widget;
}

// The host the link answers, and the one it took the place of when the server changed.
QString ServerText(const LinkData& d) {
    if (d.ServerHost.isEmpty()) return QStringLiteral("Server: the first host heard");
    QString text = QStringLiteral("Server: ") + d.ServerHost;
    if (!d.FormerServer.isEmpty()) text += QStringLiteral(" (in place of %1, which fell quiet)").arg(d.FormerServer);
    return text;
}

}  // namespace

CyranoWindow::CyranoWindow(CyranoLink& link, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint), link_(link) {
    setObjectName(QStringLiteral("frmCyrano"));
    setWindowTitle(QStringLiteral("Cyrano"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    resize(620, 268);
    // A message is one long line of fields: the boxes wrap it anywhere so all of it shows.
    Named(new QLabel(QStringLiteral("Data to FT"), this), "Label1", 8, 6, 300, 20);
    txtToFT_ = Named(new QPlainTextEdit(this), "txtToFT", 8, 26, 604, 84);
    Named(new QLabel(QStringLiteral("Data from FT"), this), "Label2", 8, 114, 300, 20);
    txtFromFT_ = Named(new QPlainTextEdit(this), "txtFromFT", 8, 134, 604, 64);
    lblServer_ = Named(new QLabel(this), "lblServer", 8, 202, 604, 20);
    lblDropped_ = Named(new QLabel(this), "lblDropped", 8, 226, 604, 36);
    lblDropped_->setWordWrap(true);
    for (QPlainTextEdit* box : {txtToFT_, txtFromFT_}) {
        box->setReadOnly(true);
        // A read-only text box still accepts focus by default, so each box needs this besides the
        // window itself.
        box->setFocusPolicy(Qt::NoFocus);
        box->setWordWrapMode(QTextOption::WrapAnywhere);
        box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    connect(&link_, &CyranoLink::trafficChanged, this, &CyranoWindow::Refresh);
    // A window made during a trafficChanged signal connects too late to receive that one, so it
    // fills itself here.
    Refresh();
}

void CyranoWindow::Refresh() {
    const LinkData& d = link_.Data();
    txtToFT_->setPlainText(d.ToFT);
    txtFromFT_->setPlainText(FromFTText(d));
    lblServer_->setText(ServerText(d));
    const TrafficCounts& t = d.Traffic;
    // Each arg call replaces the lowest-numbered marker left, so the calls must follow the order
    // of the text.
    lblDropped_->setText(QStringLiteral("Dropped: %1 (not EFP1 %2, no sections %3, too long %4, other sender %5)")
                             .arg(t.Dropped())
                             .arg(t.NotEfp1)
                             .arg(t.NoSections)
                             .arg(t.TooLong)
                             .arg(t.Foreign) +
                         (t.SocketErrors > 0 ? QStringLiteral("; socket errors %1").arg(t.SocketErrors) : QString()));
}

void CyranoWindow::Present() {
    const QWidget* board = board::CurrentBoard();
    const QRect area = board ? board->frameGeometry() : QGuiApplication::primaryScreen()->availableGeometry();
    const int top = QGuiApplication::primaryScreen()->availableGeometry().top();
    // Centred across the board: a board frame at x 100 and 1000 wide puts a 620 wide window at 100
    // + 190 = 290.
    move(area.left() + (area.width() - width()) / 2, top);
    show();
    raise();
}

void FollowTraffic(CyranoLink& link) {
    // Only the first signal makes a window; after that WindowFor just returns the one that exists.
    QObject::connect(&link, &CyranoLink::trafficChanged, &link, [&link] { WindowFor(link); });
}

CyranoWindow* TrafficWindow() {
    // Null until the window has been made.
    return gWindow;
}

void ShowTrafficWindow(CyranoLink& link) {
    CyranoWindow* window = WindowFor(link);
    window->Refresh();
    window->Present();
}

}  // namespace kaq::link
