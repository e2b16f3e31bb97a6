/*
 * Shows the organiser one result that its master has not taken, and passes the answer back to the
 * link controller. The window keeps no record of its own: at each Changed from the controller,
 * Refresh reads the link state again, picks the result to ask about, and opens, rewrites or closes
 * the window to match. The wording is built by free functions from plain values, apart from the
 * widgets. Both buttons call the controller directly, so the window moves on only when a later
 * Changed brings a different state.
 */
#include "doublestrip/kept_result_window.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kaq::doublestrip {

namespace {

// A refusal outranks a master heard elsewhere: with both true, the refusal text is returned. The
// arguments go in through a single arg() call, so a strip name that itself holds "%2" is not
// substituted again.
QString AboutOne(const DoneMessage& r, bool refused, const QString& masterElsewhere) {
    if (!masterElsewhere.isEmpty() && !refused)
        return QStringLiteral(
                   "This result has not reached Strip %1:\n\n%2\n\nA strip named %1 links from %3, another "
                   "computer than the one that handed this bout out. If %1 was started again on %3, press "
                   "\"Send to %3\"; a strip that only names itself %1 is sent nothing.")
            .arg(r.Master, ResultLine(r), masterElsewhere);
    if (refused)
        return QStringLiteral(
                   "Strip %1 did not take this result:\n\n%2\n\nIf its bout is still open on %1, enter it "
                   "there by hand; then press \"Noted\".")
            .arg(r.Master, ResultLine(r));
    return QStringLiteral(
               "This result has not reached Strip %1:\n\n%2\n\nIt goes to %1 when %1 links to this strip "
               "again. Once you have entered it on %1 by hand, press \"Entered by Hand\": it is sent no "
               "more.")
        .arg(r.Master, ResultLine(r));
}

}  // namespace

// With nothing in `behind` the text ends after the first result. Otherwise each adds one line,
// such as "ANN A. 5 - BEA B. 1, for Strip 3 (it did not take it)" for a refused one; any other
// standing leaves %3 empty.
QString KeptResultText(const DoneMessage& r, bool refused, const QString& masterElsewhere,
                       const std::vector<ResultKept>& behind) {
    QString text = AboutOne(r, refused, masterElsewhere);
    if (behind.empty()) return text;
    text += QStringLiteral("\n\nAlso kept here, each asked about in its turn:");
    for (const ResultKept& k : behind)
        text += QStringLiteral("\n%1, for Strip %2%3")
                    .arg(ResultLine(k.Result), k.Result.Master,
                         k.Standing == KeptStanding::Refused ? QStringLiteral(" (it did not take it)") : QString());
    return text;
}

KeptResultWindow::KeptResultWindow(LinkController& link, QWidget* parent)
    : KaqDialog(QStringLiteral("frmKeptResult"), parent), link_(link) {
    setWindowTitle(QStringLiteral("Double Strip Result"));
    setFont(PixelFont(QStringLiteral("Arial"), 15));
    setTakesBoard(false);
    setPointerOnDefault(false);
    lblKeptResult_ = NamedLabel(QStringLiteral("lblKeptResult"), QString(), this);
    lblKeptResult_->setWordWrap(true);
    lblKeptResult_->setMinimumWidth(420);
    cmdAnswer_ = new QPushButton(this);
    cmdAnswer_->setObjectName(QStringLiteral("cmdAnswer"));
    setDefaultButton(cmdAnswer_);
    auto* layout = new QVBoxLayout(this);
    // The text grows when a master names itself from another host while the window is up: the
    // window follows it rather than cut it off.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(lblKeptResult_);
    // Above the answer, which stays at the foot of the window.
    cmdMasterElsewhere_ = new QPushButton(this);
    cmdMasterElsewhere_->setObjectName(QStringLiteral("cmdMasterElsewhere"));
    layout->addWidget(cmdMasterElsewhere_, 0, Qt::AlignHCenter);
    layout->addWidget(cmdAnswer_, 0, Qt::AlignHCenter);
    connect(cmdAnswer_, &QPushButton::clicked, &link_, &LinkController::ForgetKeptResult);
    connect(cmdMasterElsewhere_, &QPushButton::clicked, &link_, &LinkController::TakeMasterElsewhere);
    connect(&link_, &LinkController::Changed, this, &KeptResultWindow::Refresh);
    // A result may already be kept when the window is built, so it can open from here without
    // waiting for a Changed.
    Refresh();
}

void KeptResultWindow::Refresh() {
    const LinkState& s = link_.State();
    // A result its master answers for within a few seconds is delivered as any other, and one kept
    // unseen asks nothing: neither is shown.
    const ResultKept* asked = AskedAbout(s);
    if (!asked) {
        if (isOpen()) closeDialog();
        return;
    }
    const bool refused = asked->Standing == KeptStanding::Refused;
    lblKeptResult_->setText(KeptResultText(asked->Result, refused, s.MasterElsewhere, AlsoInSight(s)));
    cmdAnswer_->setText(refused ? QStringLiteral("Noted") : QStringLiteral("Entered by Hand"));
    // Set even when no other host is known; the button is then hidden below.
    cmdMasterElsewhere_->setText(QStringLiteral("Send to ") + s.MasterElsewhere);
    // Wide enough for its caption in bold, as a focused button shows it, whatever the address.
    QFont bold = cmdMasterElsewhere_->font();
    bold.setBold(true);
    cmdMasterElsewhere_->setMinimumWidth(QFontMetrics(bold).horizontalAdvance(cmdMasterElsewhere_->text()) + 24);
    // Must stay the same condition as in AboutOne, whose text tells the organiser to press this
    // button.
    cmdMasterElsewhere_->setVisible(!refused && !s.MasterElsewhere.isEmpty());
    // Changed also comes for events unrelated to the result, so a window already up gets its new
    // words but is not placed again.
    if (isOpen()) return;
    markOpen(true);
    placeTopMost(false);
}

}  // namespace kaq::doublestrip
